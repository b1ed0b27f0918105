#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::write(std::string_view line) {
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  // Copy: a sink may detach itself while it is called.
  auto sinks = sinks_;
  for (auto& e : sinks) e.sink(line);
}

Log::SinkId Log::addSink(Sink sink) {
  sinks_.push_back({nextId_, std::move(sink)});
  return nextId_++;
}

void Log::removeSink(SinkId id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
