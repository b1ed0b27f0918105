/*
 * Publishes the UI behaviours to the type registry under string names, so that their fields and
 * operations can be reached by name. Each add call opens one type, and the calls chained to it
 * attach members to that type through pointers to members. The strings are independent of the C++
 * identifiers: renaming a member stops the build until its pointer is updated, but a changed
 * string compiles and simply gives the member another name. Nothing is kept here; the registry
 * passed in receives everything.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_reporter.h"
#include "engine/ui/image.h"
#include "engine/ui/progress_ring.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::ui {

void registerUiTypes(TypeRegistry& registry) {
  registry.add<Canvas>("Canvas")
      .field("referenceWidth", &Canvas::referenceWidth)
      .field("referenceHeight", &Canvas::referenceHeight)
      .field("referenceDpi", &Canvas::referenceDpi)
      .field("sortOrder", &Canvas::sortOrder)
      .field("worldCamera", &Canvas::worldCamera)
      .field("pixelsPerUnit", &Canvas::pixelsPerUnit);
  registry.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("position", &RectTransform::position)
      .field("size", &RectTransform::size);
  // asset() takes no field name, so its place in the chain ties it to texture; below raycastTarget
  // it would follow the wrong field. checkAssetFile is handed over as a function and is not called
  // here.
  registry.add<Image>("Image")
      .field("color", &Image::color)
      .field("texture", &Image::texture)
      .asset(checkAssetFile)
      .field("raycastTarget", &Image::raycastTarget);
  registry.add<RawImage>("RawImage")
      .field("color", &RawImage::color)
      .field("texture", &RawImage::texture)
      .asset(checkAssetFile)
      .field("raycastTarget", &RawImage::raycastTarget);
  // Like asset(), oneOf() belongs to the field just before it, here alignment, and lists the words
  // left, center and right for it.
  registry.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .oneOf({"left", "center", "right"})
      .field("raycastTarget", &Text::raycastTarget);
  registry.add<ProgressRing>("ProgressRing")
      .field("fraction", &ProgressRing::fraction)
      .field("color", &ProgressRing::color)
      .field("backgroundColor", &ProgressRing::backgroundColor)
      .field("thickness", &ProgressRing::thickness);
  registry.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("onClick", &Button::onClick)
      .op("click", &Button::click);
  // value and setValue are two separate entries: the first names the data member itself, the
  // second runs the method.
  registry.add<Slider>("Slider")
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value)
      .field("interactable", &Slider::interactable)
      .field("backgroundColor", &Slider::backgroundColor)
      .field("fillColor", &Slider::fillColor)
      .field("handleColor", &Slider::handleColor)
      .field("showHandle", &Slider::showHandle)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("setValue", &Slider::setValue);
  registry.add<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  registry.add<ScrollView>("ScrollView")
      .field("content", &ScrollView::content)
      .field("horizontal", &ScrollView::horizontal)
      .field("vertical", &ScrollView::vertical);
  registry.add<EventReporter>("EventReporter")
      .field("onPointerDown", &EventReporter::onPointerDown)
      .field("onPointerUp", &EventReporter::onPointerUp)
      .field("onDrag", &EventReporter::onDrag)
      .field("onEndDrag", &EventReporter::onEndDrag);
}

}  // namespace engine::ui
