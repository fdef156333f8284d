// What the game tells a page's script that asks (corvane_page_query, see platform/web/PageQueries):
// where things are on the canvas, so a browser test taps and looks where a player would.
//   "scene"          {"scene": name of the active scene}
//   "widget", PATH   {"shown": bool, "x", "y", "w", "h"}: the widget's rectangle in drawing-buffer
//                    pixels from the top-left corner (PATH as GameObject::Find takes it)
//   "stage"          {"playing": bool, "sleeve": [x, y], "cape": [x, y], "monsters": [[x, y], ...]}:
//                    the avatar's robe sleeve and cape and the monsters ahead of it, projected the same
//                    way (top-left origin), once a stage runs
//   "profile"        {"name", "unlockLevel", "level", "coins"} of the loaded profile
#pragma once
#include <string>

namespace corvane {

// Answers `query` with `argument` for the running engine drawn `width` x `height` pixels.
std::string AnswerPageProbe(const std::string& query, const std::string& argument, int width, int height);

}  // namespace corvane
