#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log: one stream of lines that behaviours write, echoed to stderr and to any attached sink.
class Log {
 public:
  using Sink = std::function<void(std::string_view)>;
  using SinkId = int;

  void write(std::string_view line);
  SinkId addSink(Sink sink);
  void removeSink(SinkId id);
  void setEcho(bool toStderr) { echo_ = toStderr; }

 private:
  struct Entry {
    SinkId id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  SinkId nextId_ = 1;
  bool echo_ = true;
};

}  // namespace engine
