/*
 * Implements immediate-mode buttons whose state lives in a GuiFrame reached through ImGui's user
 * data pointer. Each guiButton() call records itself in that frame, checks the frame's releases
 * for a press and, if the frame is drawing, paints itself at once. Font size and colour sit in the
 * same frame, so a setter affects only the buttons issued after it.
 */
#include "engine/ui/gui.h"

#include <imgui.h>

#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// The frame's pointer state, which the ui system hands to ImGui's context while the gui step runs.
GuiFrame* currentFrame() {
  if (!ImGui::GetCurrentContext()) return nullptr;
  return static_cast<GuiFrame*>(ImGui::GetIO().UserData);
}

// The vector holds x, y, width and height; points on the edges count as inside.
bool inside(const glm::vec4& r, glm::vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

ImU32 shade(const glm::vec4& tint, float f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(tint.r * f, tint.g * f, tint.b * f, 0.92f * tint.a));
}

}  // namespace

bool guiButton(const glm::vec4& rect, const std::string& label) {
  GuiFrame* frame = currentFrame();
  if (!frame) return false;
  bool pressed = false;
  frame->buttons.push_back({rect, label, frame->fontSize, frame->color});
  // Checked whether or not the frame draws, so presses register without any painting.
  for (const auto& r : frame->releases)
    if (inside(rect, r.downAt) && inside(rect, r.upAt)) pressed = true;
  if (frame->draw) {
    bool held = false;
    for (const auto& [id, p] : frame->held) held = held || inside(rect, p);
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 a(rect.x, rect.y), b(rect.x + rect.z, rect.y + rect.w);
    const float rounding = std::min(rect.z, rect.w) * 0.12f;
    dl->AddRectFilled(a, b, shade(frame->color, held ? 0.35f : 0.22f), rounding);
    dl->AddRect(a, b, shade(frame->color, 0.8f), rounding, 0, 2.0f);
    ImFont* font = ImGui::GetFont();
    const ImVec2 ext = font->CalcTextSizeA(frame->fontSize, FLT_MAX, 0.0f, label.c_str());
    // Multi-line labels are centred line by line.
    float y = rect.y + (rect.w - ext.y) * 0.5f;
    std::size_t start = 0;
    // A missing newline is clamped to the label's end, and end + 1 then stops the loop: "A\nB"
    // gives the ranges 0-1 and 2-3, then start is 4, past size 3.
    while (start <= label.size()) {
      const std::size_t end = std::min(label.find('\n', start), label.size());
      const char* s = label.c_str() + start;
      const char* e = label.c_str() + end;
      const ImVec2 line = font->CalcTextSizeA(frame->fontSize, FLT_MAX, 0.0f, s, e);
      dl->AddText(
          font, frame->fontSize, ImVec2(rect.x + (rect.z - line.x) * 0.5f, y),
          ImGui::ColorConvertFloat4ToU32(ImVec4(frame->color.r, frame->color.g, frame->color.b, frame->color.a)), s, e);
      y += frame->fontSize;
      start = end + 1;
    }
  }
  return pressed;
}

void guiSetFontSize(float pixels) {
  if (GuiFrame* f = currentFrame()) f->fontSize = pixels;
}

void guiSetColor(const glm::vec4& color) {
  if (GuiFrame* f = currentFrame()) f->color = color;
}

}  // namespace engine::ui
