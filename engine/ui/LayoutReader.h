#pragma once

#include <string>

namespace engine {

class Widget;

// Reads UI layouts (JSON files) into widget trees:
//
//   {
//     "sheets": ["startScene_2/ui0.plist"],
//     "root": {
//       "type": "panel", "name": "root", "width": 960, "height": 540,
//       "children": [
//         {"type": "image", "name": "logo", "image": "ui/logo.png", "x": 480, "y": 400},
//         {"type": "button", "name": "okBtn", "normal": "ui/ok.png", "pressed": "ui/ok_on.png",
//          "title": "OK", "fontSize": 24, "titleColor": [255, 255, 255], "x": 480, "y": 80},
//         {"type": "text", "name": "name", "text": "Player", "fontName": "Arial",
//          "fontSize": 28, "color": [99, 49, 12], "x": 120, "y": 500},
//         {"type": "scroll", "name": "sv", "direction": "horizontal", "width": 600,
//          "height": 300, "innerWidth": 1200, "children": [...]}
//       ]
//     }
//   }
//
// "sheets" (optional) are sprite sheets in our sheet format (resource
// names) loaded into the sprite-frame cache before the tree is built. "root" is the widget tree.
// Picture names are resource names: a sprite frame of that name when the
// cache has one, otherwise an image file.
//
// Every widget: "type" (required: "panel", "image", "button", "text",
// "scroll"), "name" (default ""), "tag" (integer, default -1), "x", "y"
// (position of the anchor point in the parent, default 0), "width",
// "height" (content size; pictures and texts size themselves when these
// are left out), "anchorX", "anchorY" (default 0 for panels and scroll
// views, 0.5 for the others), "scaleX", "scaleY" (default 1), "rotation"
// (degrees clockwise, default 0), "opacity" (0..255, default 255), "color"
// ([r, g, b], default white), "visible" (default true), "touchable"
// (default true for buttons and scroll views, false otherwise), "z"
// (integer, default 0), "children" (array of widgets).
//
// By type: panel "backgroundColor" ([r, g, b, a]) and "backgroundImage";
// image "image"; button "normal", "pressed", "title", "fontName" (default
// "Arial"), "fontSize" (default 20), "titleColor" ([r, g, b]); text "text",
// "fontName" (default "Arial"), "fontSize" (default 20), "hAlign" ("left",
// "center", "right") and "vAlign" ("top", "center", "bottom"), which apply
// to a text given a "width" and "height", "outlineColor" ([r, g, b], default
// black) and "outlineWidth" (0 to 8, default 0: none); scroll "direction" ("vertical"
// (default), "horizontal", "both"), "innerWidth", "innerHeight" (default:
// the view's size); a scroll view's children go into its inner container.
//
// Numbers must be finite and sizes not negative. A widget with a missing or
// unknown type or a malformed field is skipped with one log line, its
// children with it; widgets nested deeper than 64 levels are skipped too.
class LayoutReader {
public:
    static constexpr int MAX_DEPTH = 64;

    // The root widget (autoreleased), or null with one log line when the
    // file is missing, is not a layout, or its root is malformed.
    static Widget* readFile(const std::string& path);
    // Same from text; `source` names it in log lines.
    static Widget* readData(const std::string& json, const std::string& source = "layout");
};

}  // namespace engine
