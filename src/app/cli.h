// The command line of tarmac-run.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tr {

struct CliOptions {
  bool headless = false;
  std::string dataDir;
  std::string assetDir;  // --asset-dir; empty = $TARMAC_ASSET_DIR or found beside the program
  std::optional<std::string> scene;  // name or build index
  std::optional<long> frames;
  std::vector<std::pair<std::string, int>> setInts;
  std::vector<std::pair<std::string, std::string>> setStrings;
  bool printPrefs = false;
  bool printAdConfig = false;  // every ad configuration field with its source, then exit
  bool help = false;
  bool autoplay = false;
  std::optional<std::string> checkLevels;  // MODE[:FROM-TO]
  bool humanDriver = false;                // --driver human: the level check drives at a person's pace
  bool demo = false;
  std::optional<std::string> screenshot;
  std::optional<std::string> adSim;            // ad simulation file
  std::optional<std::string> remoteSettings;   // URL or file
  bool adShowcase = false;                     // hidden: shows each ad kind in turn
};

// Parses argv; on a bad flag or value returns false with a one-line message.
bool parseCli(int argc, char** argv, CliOptions& out, std::string& error);
const char* cliUsage();

}  // namespace tr
