#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One line of a driver script, split into its command and arguments. Arguments are separated
/// by spaces; a "quoted text" is one argument (with \" and \\ inside). `type` takes the rest of
/// its line as one argument, quoted or not.
struct DriveCommand {
    std::string name;
    std::vector<std::string> args;
    int line = 0;
    /// Whether the argument was written in quotes (a visible text, never a name or a point).
    std::vector<bool> quoted;
};

/// What a script line turned into: a command, nothing (blank or a # comment), or an error.
struct DriveParse {
    std::optional<DriveCommand> command;
    std::string error;
};

/// Splits and checks one line: the command must be known and have the right number of arguments.
DriveParse ParseDriveLine(std::string_view text, int line);

/// A tap target: a point in window pixels (origin at the top left, as in a screenshot), a
/// node's name, or a text shown on screen.
struct DriveTarget {
    enum class Kind { Point, Name, Text } kind = Kind::Name;
    float x = 0, y = 0;
    std::string text;
};
DriveTarget ParseDriveTarget(const std::string& arg, bool quoted);

/// A number argument, or nothing when the text is not a finite number.
std::optional<double> ParseDriveNumber(std::string_view text);
