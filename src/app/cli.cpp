#include "app/cli.h"

#include <charconv>
#include <cstring>

namespace tr {
namespace {
bool parseLong(const std::string& s, long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool parseInt32(const std::string& s, int& v) {
  long l;
  if (!parseLong(s, l) || l < INT32_MIN || l > INT32_MAX) return false;
  v = int(l);
  return true;
}
}  // namespace

const char* cliUsage() {
  return "usage: tarmac-run [options]\n"
         "  --headless             no window and no audio device; fixed 0.02 s frames, as fast as possible\n"
         "  --data-dir DIR         where the preference store lives (default $XDG_DATA_HOME/tarmac-run)\n"
         "  --asset-dir DIR        the asset folder (default $TARMAC_ASSET_DIR, else assets/ beside the\n"
         "                         program, else ../share/tarmac-run from the program's folder)\n"
         "  --scene NAME|INDEX     start in that scene instead of build index 0\n"
         "  --frames N             stop after N frames\n"
         "  --set-int KEY=N        store an integer preference before starting\n"
         "  --set-string KEY=TEXT  store a string preference before starting\n"
         "  --print-prefs          print every stored key (KEY<TAB>int|string<TAB>VALUE) and exit\n"
         "  --print-ad-config      print every ad configuration field (FIELD<TAB>VALUE<TAB>scene|built-in|remote)\n"
         "                         after the start-up scene and the remote settings, and exit\n"
         "  --autoplay             the autopilot drives the level\n"
         "  --check-levels MODE[:FROM-TO]  (with --headless) drive every level of a mode and report\n"
         "  --driver autopilot|human  who drives the level check: the autopilot (default) or a driver\n"
         "                         held to a person's keys, reaction time and sight\n"
         "  --demo                 play the whole road from the start-up screen to the next level\n"
         "  --screenshot FILE      write the frame after --frames N as a PNG and exit\n"
         "  --ad-sim FILE          ad networks' fill, latency and video length from a JSON file (or $TR_AD_SIM)\n"
         "  --remote-settings URL|FILE  fetch the remote settings from this address or file\n"
         "  --help                 this text\n";
}

bool parseCli(int argc, char** argv, CliOptions& o, std::string& error) {
  bool driverGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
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
      if (v.empty()) {
        error = "--data-dir needs a directory";
        return false;
      }
      o.dataDir = v;
    } else if (a == "--asset-dir") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--asset-dir needs a directory";
        return false;
      }
      o.assetDir = v;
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
        o.setInts.emplace_back(key, n);
      } else {
        o.setStrings.emplace_back(key, val);
      }
    } else if (a == "--print-prefs") {
      o.printPrefs = true;
    } else if (a == "--print-ad-config") {
      o.printAdConfig = true;
      o.headless = true;  // nothing to show: no window, no audio device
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
    } else if (a == "--ad-sim") {
      if (!value(v)) return false;
      o.adSim = v;
    } else if (a == "--remote-settings") {
      if (!value(v)) return false;
      o.remoteSettings = v;
    } else if (a == "--ad-sim-showcase") {
      o.adShowcase = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      o.screenshot = v;
    } else {
      error = "unknown option '" + a + "' (try --help)";
      return false;
    }
  }
  if (o.checkLevels && !o.headless) {
    error = "--check-levels runs with --headless";
    return false;
  }
  if (driverGiven && !o.checkLevels) {
    error = "--driver goes with --check-levels";
    return false;
  }
  return true;
}

}  // namespace tr
