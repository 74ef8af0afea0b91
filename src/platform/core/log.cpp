/*
 * Sends log lines to stderr and to the registered sinks, after scrubbing addresses from context
 * and message. The level functions go through write, which reads the level, the mute flag and the
 * sinks from one shared state. mark and restore bracket a stretch of changes to that state, and
 * LogCapture is a sink that is registered for as long as its object lives.
 */
#include "platform/core/log.h"

#include "platform/core/log_scrub.h"

#include <cstdio>
#include <map>

namespace tr {
namespace {
struct LogState {
  LogLevel stderrLevel = LogLevel::Warning;
  bool stderrMuted = false;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
};
// Built on the first call, so a line written during static initialisation finds it ready.
LogState& state() {
  static LogState s;
  return s;
}
const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::debug(std::string_view c, std::string_view m) { write(LogLevel::Debug, c, m); }
void Log::warning(std::string_view c, std::string_view m) { write(LogLevel::Warning, c, m); }
void Log::error(std::string_view c, std::string_view m) { write(LogLevel::Error, c, m); }

void Log::write(LogLevel level, std::string_view rawContext, std::string_view rawMessage) {
  LogState& s = state();
  bool toStderr = level >= s.stderrLevel && !s.stderrMuted;
  // With nobody to receive the line, scrubbing and copying are skipped.
  if (!toStderr && s.sinks.empty()) return;
  // No address leaves with its credentials or query, whoever wrote the line.
  std::string scrubbedContext = scrubAddressesIn(rawContext), scrubbed = scrubAddressesIn(rawMessage);
  std::string_view context = scrubbedContext, message = scrubbed;
  if (toStderr) {
    // A string_view need not end in a null, so each length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), int(context.size()), context.data(),
                 int(message.size()), message.data());
  }
  if (s.sinks.empty()) return;
  LogLine line{level, std::string(context), std::string(message)};
  auto sinks = s.sinks;  // a sink may remove itself
  for (auto& [id, sink] : sinks) sink(line);
}

void Log::setStderrLevel(LogLevel level) { state().stderrLevel = level; }

void Log::setStderrMuted(bool muted) { state().stderrMuted = muted; }

int Log::addSink(Sink sink) {
  LogState& s = state();
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

Log::Mark Log::mark() { return Mark{state().nextId, state().stderrLevel, state().stderrMuted}; }

void Log::restore(const Mark& m) {
  LogState& s = state();
  // Ids only grow and the map is sorted by them: with a mark taken at nextId 3, sinks 3 and 4 go
  // while 1 and 2 stay. nextId is not rewound, so an old id never names a newer sink.
  s.sinks.erase(s.sinks.lower_bound(m.firstSink), s.sinks.end());
  s.stderrLevel = m.stderrLevel;
  s.stderrMuted = m.stderrMuted;
}

LogCapture::LogCapture() {
  id_ = Log::addSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

// Searches the context as well as the message; the overload without a level looks at messages
// only.
bool LogCapture::contains(std::string_view text, LogLevel level) const {
  for (auto& l : lines_)
    if (l.level == level && (l.message.find(text) != std::string::npos || l.context.find(text) != std::string::npos))
      return true;
  return false;
}
bool LogCapture::contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.message.find(text) != std::string::npos) return true;
  return false;
}
int LogCapture::count(std::string_view m) const {
  int n = 0;
  for (auto& l : lines_) n += (l.message == m);
  return n;
}

}  // namespace tr
