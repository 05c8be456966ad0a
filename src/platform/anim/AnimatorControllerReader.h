#pragma once

#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"

// Turns controller JSON into an AnimatorController, checking every field on the way: the game
// does not start on a broken controller, and the one-line message names the file and the field.
//
//   {
//     "parameters": [{"name": "Count", "kind": "int", "default": 0},
//                    {"name": "IsMove", "kind": "bool"}, {"name": "Hit", "kind": "trigger"}],
//     "defaultState": "Idle",                      (default: the first state)
//     "states": [{
//       "name": "Idle", "length": 1.0, "loop": true, "speed": 1.0,
//       "tracks": [
//         {"path": "", "property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 0.5, "v": [1.2, 1.2]}]},
//         {"path": "Body/Face", "property": "alpha", "interpolation": "step", "keys": [{"t": 0, "v": 0.5}]},
//         {"path": "Body", "property": "sprite",
//          "sheet": {"stem": "walk_", "first": 0, "last": 3, "fps": 8, "digits": 2}}],
//       "events": [{"time": 0.5, "function": "StartMove", "int": 1}]
//     }],
//     "transitions": [
//       {"from": "Idle", "to": "Hop", "conditions": [{"param": "Hit"}]},
//       {"from": "Hop", "to": "Idle", "exitTime": 1.0},
//       {"from": "any", "to": "Big", "conditions": [{"param": "Count", "op": "greater", "value": 3}]}]
//   }
//
// Properties: scale, position, anchoredPosition ([x, y]), alpha, rotation (a number), color
// ([r, g, b, a]), active (true / false), sprite (a name). Active and sprite always step. A
// sheet makes sprite keys stem + number for first..last, one every 1/fps seconds from 0, the
// number padded with zeros to `digits`. Conditions: triggers take no op; bools take
// "value": true / false; ints take "op" equals (default), notEquals, greater or less and an
// integer "value". An event takes at most one of "int", "float" or "string". A transition
// needs conditions or an exit time ("hasExitTime": true alone means an exit time of 1).
// Unknown fields are errors, so a misspelt one does not go unnoticed.
class AnimatorControllerReader {
public:
  // Throws DataError("SOURCE: FIELD: problem"), one line.
  static AnimatorController Read(std::string_view text, std::string name, std::string_view source);

private:
  // Walks the parsed document, filling the controller.
  class Walker;
};
