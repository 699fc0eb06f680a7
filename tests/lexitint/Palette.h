// A colour set in which every kind of range has its own colour, so a range's colour tells
// what the colorer took it for.
#ifndef _PALETTE_H
#define _PALETTE_H

#include "LanguageImage.h"
#include "ReferenceModel.h"

#include <string>

// The colour a range of the given model kind gets under distinct_colors(); group 9 has no
// key and keeps the built-in black.
inline rgb_color
kind_color(int kind)
{
	if (kind == 9)
		return rgb_color{0, 0, 0, 0};
	return rgb_color{uint8(10 + kind), uint8(100 + kind), uint8(200 + kind), 255};
}

inline std::map<std::string, rgb_color>
distinct_colors()
{
	std::map<std::string, rgb_color> colors = {
	        {"Text", kind_color(0)},
	        {"String", kind_color(MODEL_STRING)},
	        {"Comment", kind_color(MODEL_COMMENT)},
	        {"BG", rgb_color{1, 2, 3, 4}},
	};
	for (int group = 1; group <= 8; group++)
		colors[std::to_string(group)] = kind_color(group);
	return colors;
}

inline std::string
kind_name(int kind)
{
	if (kind == MODEL_STRING)
		return "string";
	if (kind == MODEL_COMMENT)
		return "comment";
	if (kind == 0)
		return "text";
	return "group " + std::to_string(kind);
}

// The kind whose colour this is, or -1.
inline int
color_kind(rgb_color color)
{
	for (int kind = 0; kind <= MODEL_COMMENT; kind++) {
		if (kind_color(kind) == color)
			return kind;
	}
	return -1;
}

// "(start, end, kind)" lists, for failure messages.
inline std::string
describe(const std::vector<ModelRange>& ranges)
{
	std::string text;
	for (const ModelRange& range : ranges) {
		text += "(" + std::to_string(range.start) + ", " + std::to_string(range.end) + ", " +
		        kind_name(range.kind) + ") ";
	}
	return text.empty() ? "nothing" : text;
}

inline std::vector<ModelRange>
as_model(const std::vector<ColorRange>& ranges)
{
	std::vector<ModelRange> result;
	for (const ColorRange& range : ranges)
		result.push_back({range.start, range.end, color_kind(range.color)});
	return result;
}

// Bytes made printable for a failure message.
inline std::string
escaped(const std::string& bytes)
{
	std::string text;
	for (unsigned char c : bytes) {
		if (c == '\n')
			text += "\\n";
		else if (c == '\r')
			text += "\\r";
		else if (c == '\t')
			text += "\\t";
		else if (c == '\\')
			text += "\\\\";
		else if (c < 32 || c >= 127) {
			char hex[8];
			snprintf(hex, sizeof(hex), "\\x%02x", c);
			text += hex;
		} else
			text += char(c);
	}
	return text;
}

#endif // _PALETTE_H
