// The command line of tarmac-run.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tr {

struct CliOptions {
  bool headless = false;
  std::string dataDir;
  std::string assetDir;  // --assets/--asset-dir, a folder or archive; empty = $TARMAC_ASSET_DIR or found beside the program
  std::string assetFlag = "--asset-dir";  // the one given, for messages
  std::optional<std::string> scene;  // name or build index
  std::optional<long> frames;
  std::vector<std::pair<std::string, int>> setInts;
  std::vector<std::pair<std::string, std::string>> setStrings;
  bool printPrefs = false;
  bool printGhosts = false;  // every kept ghost file, whole or not, then exit
  bool printAdConfig = false;  // every ad configuration field with its source, then exit
  bool help = false;
  bool verbose = false;  // the log's debug lines on the terminal too (else warnings and errors only)
  bool autoplay = false;
  std::optional<std::string> checkLevels;  // MODE[:FROM-TO]
  bool humanDriver = false;                // --driver human: the level check drives at a person's pace
  bool demo = false;
  long demoLimitSeconds = 300;  // --demo-limit: real seconds the whole demo may take, ads included
  std::optional<std::string> screenshot;
  std::optional<std::string> adSim;            // ad simulation file
  std::optional<std::string> remoteSettings;   // URL or file
  bool adShowcase = false;                     // hidden: shows each ad kind in turn
  bool gles = false;                           // --gles (or $TARMAC_GLES=1): an OpenGL ES 3.0 context
  std::optional<std::pair<int, int>> window;   // --window WxH, in screen coordinates
  std::optional<std::array<int, 4>> safeArea;  // --safe-area L,T,R,B insets in pixels
  bool checkLayout = false;                    // walk every panel at the window's size and report
};

// Parses argv; on a bad flag or value returns false with a one-line message.
bool parseCli(int argc, char** argv, CliOptions& out, std::string& error);
const char* cliUsage();

}  // namespace tr
