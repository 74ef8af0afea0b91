// Diagnostic log: three levels, each line with its context (usually
// "Component@object/path"). Lines go to stderr by default; tests attach a
// capture sink to read what was written. The log sits below the engine (it
// needs none); an Engine scopes what was set while it ran: sinks added then
// are dropped, and the stderr level is put back, when it ends.
// Main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string context;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void debug(std::string_view context, std::string_view message);
  static void warning(std::string_view context, std::string_view message);
  static void error(std::string_view context, std::string_view message);
  static void write(LogLevel level, std::string_view context, std::string_view message);

  // Lines below this level are not written to stderr (capture sinks see
  // all). Warning by default, so a plain run shows only what needs a look.
  static void setStderrLevel(LogLevel level);
  // While muted nothing reaches stderr, errors included: for a caller that
  // reports a failure itself, in one line. Sinks still see every line.
  static void setStderrMuted(bool muted);
  // Adds a sink; returns an id for removeSink. A sink runs on the thread
  // that wrote the line (the main thread) and must not write to the log.
  static int addSink(Sink sink);
  static void removeSink(int id);

  // For the Engine: a mark of the sinks and level as they are now, and the
  // way back to it (sinks added since are removed).
  struct Mark {
    int firstSink;
    LogLevel stderrLevel;
    bool stderrMuted;
  };
  static Mark mark();
  static void restore(const Mark& m);
};

// Records every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // True when some line of the given level contains the text.
  bool contains(std::string_view text, LogLevel level) const;
  bool contains(std::string_view text) const;
  int count(std::string_view exactMessage) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace tr
