// What the game tells a page's script that asks (corvane_page_query, see platform/web/PageQueries):
// where things are on the canvas, so a browser test taps and looks where a player would. Positions
// are drawing-buffer pixels from the top-left corner.
//   "scene"    {"scene": the active scene, "home": the home panel has started}
//   "taps"     {NAME: {"x", "y", "w", "h"}} of the controls a player can tap now, by what they do:
//              agree_tick, agree, signin, offline, dialog0..N (the sign-in stand-ins' choices),
//              start_stage, draw (the prepare screen's free draw), take, start, win (the stage's win
//              button, with the development controls on), win_home (the win screen's way home);
//              agree_tick also says whether it is "on"
//   "stage"    {"playing", "sleeve": [x, y], "cape": [x, y], "monster": [x, y], "monsterColours": [[r, g, b]...]}:
//              the avatar's robe sleeve and cape and the body of the nearest monster ahead (with the
//              colours its figure is made of, 0..1), once a stage runs; "boss": a boss is on the track;
//              "coins": what the stage has earned so far; "won": the stage is settled as won
//   "profile"  {"loaded", "name", "unlockLevel", "level", "coins"}
//   "dev_buffs" (with the development controls on only) raises every weapon family's count by 3 in
//              the running stage, as a late stage has them: {"done": bool}
#pragma once
#include <string>

namespace corvane {

// Answers `query` for the running engine drawn `width` x `height` pixels.
std::string AnswerPageProbe(const std::string& query, int width, int height);

}  // namespace corvane
