/*
 * Reads JSON under size and depth limits, reporting each failure as a scene error with a JSON
 * pointer to where parsing stopped. `readJsonFile` loads the bytes and passes them to
 * `parseJsonText`, which feeds nlohmann's SAX parser into LimitedBuilder. The builder keeps a
 * stack of open containers, which serves as insertion point, depth count and error path at once.
 */
#include "engine/scene/json_reader.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

using nlohmann::json;

// Escapes as JSON Pointer requires, so a key containing a slash stays one step: the token a/b~c
// under /x gives /x/a~1b~0c.
std::string pointerChild(const std::string& pointer, const std::string& token) {
  std::string out = pointer + "/";
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string pointerChild(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

namespace {

// Builds the DOM like nlohmann's own SAX builder, but keeps the path for errors and stops at our depth.
class LimitedBuilder {
 public:
  LimitedBuilder(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() { return put(json(nullptr)); }
  bool boolean(bool v) { return put(json(v)); }
  bool number_integer(json::number_integer_t v) { return put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
  bool number_float(json::number_float_t v, const std::string&) { return put(json(v)); }
  bool string(json::string_t& v) { return put(json(std::move(v))); }
  bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    // The name is kept for `pointer`, and indexing creates the member as null until its value
    // arrives. A repeated key finds the same slot, so the last value wins: {"a":1,"a":2} ends with
    // 2.
    frames_.back().key = k;
    frames_.back().slot = &(*frames_.back().value)[k];
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const json::exception& ex) {
    std::string what = ex.what();
    // Drops the library's bracketed exception tag and keeps the readable part.
    const auto cut = what.find("] ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    error_ = "malformed JSON: " + what;
    return false;
  }

  const std::string& error() const { return error_; }
  // Where the parser stopped, as a JSON pointer.
  std::string pointer() const {
    // Walks the open containers from the outside in. An array contributes the index of the last
    // element stored, an object its latest key, and an empty container nothing. A fault at the
    // value of b in {"a":[1,2,{"b": gives /a/2/b.
    std::string p;
    for (auto& f : frames_) {
      if (f.value->is_array()) {
        if (!f.value->empty()) p = pointerChild(p, f.value->size() - 1);
      } else if (f.slot) {
        p = pointerChild(p, f.key);
      }
    }
    return p;
  }

 private:
  struct Frame {
    // Points into the tree under `root_`. It stays valid because only the innermost open container
    // grows, so no enclosing array moves its elements while a child is open.
    json* value;
    std::string key;
    json* slot = nullptr;  // the member the next value fills (objects)
  };

  // Stores a value as the root, the next array element or the pending member, and returns its
  // address in the tree so that `open` can push it as a frame.
  json* place(json v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.value->is_array()) {
      top.value->push_back(std::move(v));
      return &top.value->back();
    }
    *top.slot = std::move(v);
    return top.slot;
  }
  bool put(json v) {
    place(std::move(v));
    return true;
  }
  bool open(json v) {
    // Checked before placing, so a refused container is not in the tree. With a limit of 2, [[1]]
    // passes and the third bracket of [[[ is refused. Returning false ends the parse.
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    json* at = place(std::move(v));
    frames_.push_back({at, {}, nullptr});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return true;
  }

  json& root_;
  int maxDepth_;
  std::vector<Frame> frames_;
  std::string error_;
};

}  // namespace

std::optional<json> parseJsonText(const std::string& text, const std::string& file, const SceneLimits& limits,
                                  SceneErrors& errors) {
  // Repeated here for text that did not come through `readJsonFile`, and for a file that grew
  // after its size was read.
  if (text.size() > limits.maxFileBytes) {
    errors.push_back({file, "",
                      "file is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                          std::to_string(limits.maxFileBytes)});
    return std::nullopt;
  }
  json root;
  LimitedBuilder builder(root, limits.maxDepth);
  // The last two arguments reject anything after the root value and treat comments as errors.
  const bool ok = json::sax_parse(text, &builder, json::input_format_t::json, true, false);
  if (!ok) {
    errors.push_back({file, builder.pointer(), builder.error().empty() ? "malformed JSON" : builder.error()});
    return std::nullopt;
  }
  return root;
}

std::optional<json> readJsonFile(const std::filesystem::path& path, const std::string& file, const SceneLimits& limits,
                                 SceneErrors& errors) {
  std::error_code ec;
  // The size is asked for first so that an oversized file is never loaded. `file` is only the name
  // shown in errors; `path` is what gets opened.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    errors.push_back({file, "", "cannot read the file (" + ec.message() + ")"});
    return std::nullopt;
  }
  if (size > limits.maxFileBytes) {
    errors.push_back(
        {file, "",
         "file is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(limits.maxFileBytes)});
    return std::nullopt;
  }
  // Binary mode avoids newline translation, so the text has the byte count that was checked.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back({file, "", "cannot open the file"});
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  return parseJsonText(buf.str(), file, limits, errors);
}

}  // namespace engine
