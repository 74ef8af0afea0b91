/*
 * Turns the argument list of tarmac-run into a CliOptions and holds the help text. parseCli reads
 * the arguments left to right, checking each value's form and range as it meets it. Rules that
 * involve two options wait until the whole list is read, so the order of flags doesn't matter to
 * them; the last of these rules is refuseConflicts. The first problem found ends the parse with
 * false and a one-line message in `error`. Nothing is run, opened or stored here: preferences to
 * set, paths and scene names are only recorded.
 */
#include "app/cli.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace tr {
namespace {
// from_chars skips no leading blanks and takes no plus sign, and the end-pointer test refuses
// trailing text, so "12" and "-3" pass while "", "+3", " 3" and "12x" fail. A number too large for
// a long comes back as an error code and fails too.
bool parseLong(const std::string& s, long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool parseInt32(const std::string& s, int& v) {
  long l;
  // The range is tested before narrowing: where long has 64 bits, 3000000000 parses but would not
  // survive the cast to int. `v` is left untouched on failure.
  if (!parseLong(s, l) || l < INT32_MIN || l > INT32_MAX) return false;
  v = int(l);
  return true;
}
// Each of these runs instead of the game and ignores the others, so two of
// them (or one with a flag it would ignore) would report only half of what
// was asked: refused, so no run says "done" for work it skipped.
bool refuseConflicts(const CliOptions& o, std::string& error) {
  // Filled in the fixed order below, not in the order typed, so "--demo --print-prefs" is reported
  // as "--print-prefs and --demo". With three or more, only the first two are named.
  std::vector<const char*> modes;
  if (o.printPrefs) modes.push_back("--print-prefs");
  if (o.printAdConfig) modes.push_back("--print-ad-config");
  if (o.checkLevels) modes.push_back("--check-levels");
  if (o.demo) modes.push_back("--demo");
  if (o.adShowcase) modes.push_back("--ad-sim-showcase");
  if (o.checkLayout) modes.push_back("--check-layout");
  if (o.printGhosts) modes.push_back("--print-ghosts");
  if (modes.size() > 1) {
    error = std::string(modes[0]) + " and " + modes[1] + " cannot be used together";
    return false;
  }
  // An ordinary game run has no such mode and may combine all the flags below. Past this line
  // `modes` holds exactly one entry, which makes modes[0] valid in the message.
  if (modes.empty() || o.adShowcase) return true;  // the showcase honours --scene, --frames and --screenshot
  // Picks the first one given in this order, or null when the mode stands alone. The optionals are
  // tested for presence, so "--frames 0" counts as given.
  const char* ignored = o.scene        ? "--scene"
                        : o.frames     ? "--frames"
                        : o.screenshot ? "--screenshot"
                        : o.autoplay   ? "--autoplay"
                                       : nullptr;
  if (ignored) {
    error = std::string(modes[0]) + " and " + ignored + " cannot be used together";
    return false;
  }
  return true;
}

}  // namespace

// Returns a string literal, which lives as long as the program and must not be freed. The
// --ad-sim-showcase option that parseCli accepts is left out of the text on purpose, as it is a
// hidden one.
const char* cliUsage() {
  return "usage: tarmac-run [options]\n"
         "  --headless             no window and no audio device; fixed 0.02 s frames, as fast as possible\n"
         "  --data-dir DIR         where everything the game writes lives: preferences, ghosts, caches\n"
         "                         (default $TARMAC_DATA_DIR, else SDL's preference path:\n"
         "                         $XDG_DATA_HOME/tarmac-run or ~/.local/share/tarmac-run)\n"
         "  --assets PATH          the assets: a folder or a zip archive (scripts/pack-assets.sh makes\n"
         "                         build/assets.zip); default $TARMAC_ASSET_DIR, else assets/ or\n"
         "                         assets.zip beside the program, else ../share/tarmac-run from it\n"
         "  --asset-dir PATH       the same as --assets\n"
         "  --scene NAME|INDEX     start in that scene instead of build index 0\n"
         "  --frames N             stop after N frames\n"
         "  --set-int KEY=N        store an integer preference before starting\n"
         "  --set-string KEY=TEXT  store a string preference before starting\n"
         "  --print-prefs          print every stored key (KEY<TAB>int|string<TAB>VALUE) and exit\n"
         "  --print-ghosts         print every kept ghost of a best run (FILE<TAB>ok|bad<TAB>what) and exit\n"
         "  --print-ad-config      print every ad configuration field (FIELD<TAB>VALUE<TAB>scene|built-in|remote)\n"
         "                         after the start-up scene and the remote settings, and exit\n"
         "  --autoplay             the autopilot drives the level\n"
         "  --check-levels MODE[:FROM-TO]  (with --headless) drive every level of a mode and report\n"
         "  --driver autopilot|human  who drives the level check: the autopilot (default) or a driver\n"
         "                         held to a person's keys, reaction time and sight\n"
         "  --demo                 play the whole road from the start-up screen to the next level\n"
         "  --demo-limit SECONDS   fail the demo when it takes longer, ads included (default 300)\n"
         "  --screenshot FILE      write the frame after --frames N as a PNG and exit\n"
         "  --ad-sim FILE          ad networks' fill, latency and video length from a JSON file (or $TR_AD_SIM)\n"
         "  --remote-settings URL|FILE  fetch the remote settings from this address or file\n"
         "  --gles                 ask for an OpenGL ES 3.0 context, as on a phone (or $TARMAC_GLES=1)\n"
         "  --window WxH           the window's size (default 1280x720)\n"
         "  --safe-area L,T,R,B    keep the UI inside these insets in pixels, as a notch leaves (default:\n"
         "                         the platform's own safe area, none on desktop)\n"
         "  --check-layout         walk every panel of the menu and the level at the window's size; report\n"
         "                         each control off-screen, outside the safe area, overlapping another, or\n"
         "                         a text that does not fit its box (exit 1 when any)\n"
         "  --verbose              the log's debug lines too (by default only warnings and errors)\n"
         "  --help                 this text\n";
}

// On false, `o` may already hold the options read before the bad one. A repeated single-value
// option keeps its last value. --help only sets a flag and parsing goes on, so an unknown option
// after it still fails.
bool parseCli(int argc, char** argv, CliOptions& o, std::string& error) {
  // The stored values cannot tell a default from the same value typed out: "--driver autopilot"
  // leaves humanDriver false, and "--demo-limit 300" equals the default. These two remember that
  // the flag was present.
  bool demoLimitGiven = false, driverGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like, so "--scene --headless" names a scene
    // "--headless". Advancing `i` keeps the loop from reading the value as an option.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      // An empty dataDir is also what CliOptions holds when the flag is absent, so accepting one
      // would hide that it was given.
      if (v.empty()) {
        error = "--data-dir needs a directory";
        return false;
      }
      o.dataDir = v;
    } else if (a == "--asset-dir" || a == "--assets") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = a + " needs a folder or an archive";
        return false;
      }
      o.assetDir = v;
      o.assetFlag = a;
    } else if (a == "--scene") {
      if (!value(v)) return false;
      o.scene = v;
    } else if (a == "--frames") {
      long n;
      if (!value(v)) return false;
      if (!parseLong(v, n) || n < 0) {
        error = "--frames needs a whole number of frames, not '" + v + "'";
        return false;
      }
      o.frames = n;
    } else if (a == "--set-int" || a == "--set-string") {
      if (!value(v)) return false;
      // Splits at the first '=', so "k=a=b" stores "a=b" under "k". An empty key is refused. An
      // empty value is fine for --set-string but fails the number parse for --set-int.
      size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = a + " needs KEY=VALUE, not '" + v + "'";
        return false;
      }
      std::string key = v.substr(0, eq), val = v.substr(eq + 1);
      if (a == "--set-int") {
        int n;
        if (!parseInt32(val, n)) {
          error = "--set-int " + key + " needs a 32-bit integer, not '" + val + "'";
          return false;
        }
        // Appended, not replaced: a key given twice stays in the list twice, in the order typed.
        o.setInts.emplace_back(key, n);
      } else {
        o.setStrings.emplace_back(key, val);
      }
    } else if (a == "--print-prefs") {
      o.printPrefs = true;
    } else if (a == "--print-ghosts") {
      o.printGhosts = true;
    } else if (a == "--print-ad-config") {
      o.printAdConfig = true;
      o.headless = true;  // nothing to show: no window, no audio device
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--check-levels") {
      if (!value(v)) return false;
      o.checkLevels = v;
    } else if (a == "--driver") {
      if (!value(v)) return false;
      if (v != "human" && v != "autopilot") {
        error = "--driver takes human or autopilot, not '" + v + "'";
        return false;
      }
      o.humanDriver = v == "human";
      driverGiven = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--demo-limit") {
      long n;
      if (!value(v)) return false;
      if (!parseLong(v, n) || n < 1) {
        error = "--demo-limit needs a whole number of seconds >= 1, not '" + v + "'";
        return false;
      }
      o.demoLimitSeconds = n;
      demoLimitGiven = true;
    } else if (a == "--ad-sim") {
      if (!value(v)) return false;
      o.adSim = v;
    } else if (a == "--remote-settings") {
      if (!value(v)) return false;
      o.remoteSettings = v;
    } else if (a == "--ad-sim-showcase") {
      o.adShowcase = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--check-layout") {
      o.checkLayout = true;
      o.headless = true;  // lays out for --window's size; nothing to show
    } else if (a == "--window") {
      if (!value(v)) return false;
      const size_t x = v.find('x');
      int w = 0, h = 0;
      // The npos test must come first, as it stops the substr calls from running without a
      // separator. "1280x720" gives 1280 and 720; "1280x720x2" fails because "720x2" is no number.
      if (x == std::string::npos || !parseInt32(v.substr(0, x), w) || !parseInt32(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384) {
        error = "--window needs WIDTHxHEIGHT, each 64 to 16384, not '" + v + "'";
        return false;
      }
      o.window = std::make_pair(w, h);
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      std::array<int, 4> inset{};
      size_t start = 0;
      bool ok = true;
      for (int k = 0; k < 4 && ok; ++k) {
        // The last inset runs to the end of the text, the others to the next comma. For
        // "0,44,0,34" the pieces start at 0, 2, 5 and 7. A fifth number leaves "4,5" as the last
        // piece, which fails to parse; too few leave a comma unfound.
        const size_t comma = k < 3 ? v.find(',', start) : v.size();
        ok = comma != std::string::npos && parseInt32(v.substr(start, comma - start), inset[size_t(k)]) &&
             inset[size_t(k)] >= 0 && inset[size_t(k)] <= 4096;
        start = comma + 1;
      }
      if (!ok) {
        error = "--safe-area needs four insets in pixels, LEFT,TOP,RIGHT,BOTTOM (0 to 4096), not '" + v + "'";
        return false;
      }
      o.safeArea = inset;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      o.screenshot = v;
    } else {
      error = "unknown option '" + a + "' (try --help)";
      return false;
    }
  }
  // Tested after the loop so --headless may come after --check-levels.
  if (o.checkLevels && !o.headless) {
    error = "--check-levels runs with --headless";
    return false;
  }
  if (demoLimitGiven && !o.demo) {
    error = "--demo-limit needs --demo";
    return false;
  }
  if (driverGiven && !o.checkLevels) {
    error = "--driver goes with --check-levels";
    return false;
  }
  return refuseConflicts(o, error);
}

}  // namespace tr
