#pragma once
#include <glm/glm.hpp>
#include <string>

namespace engine::ui {

// Immediate-mode widgets for Behaviour::onGui. Rectangles are x, y (top-left, pixels, y down), width,
// height. Outside the gui step they draw nothing and report no press.

// Draws a button and returns true in the frame a pointer that went down inside it is lifted inside it.
bool guiButton(const glm::vec4& rect, const std::string& label);
// The label size of the following buttons, in screen pixels.
void guiSetFontSize(float pixels);
// The tint of the following buttons (white: the default look).
void guiSetColor(const glm::vec4& color);

}  // namespace engine::ui
