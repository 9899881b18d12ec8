/*
 * Turns lines of a driver script into checked commands, and single arguments into numbers or tap
 * targets. ParseDriveLine looks the first word up in a table, splits the rest into arguments and
 * checks how many there are, not what they mean. An argument together with its quoted flag can
 * then go to ParseDriveTarget, which reads points through ParseDriveNumber. Nothing is kept
 * between calls, so each line stands alone.
 */
#include "DriveScript.h"

#include "dormant/Dormant.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

struct Spec {
    const char* name;
    int minArgs, maxArgs;
    const char* usage;
};

// Both counts are inclusive: "key" with no argument is below its minimum of 1 and gets the usage
// text as its error. Names must stay unique, because the lookup runs through the whole table and
// the last match would win.
constexpr Spec kSpecs[] = {
    {"wait", 1, 1, "wait SECONDS"},
    {"tap", 1, 1, "tap TARGET"},
    {"hold", 2, 2, "hold TARGET SECONDS"},
    {"drag", 2, 2, "drag TARGET TARGET"},
    {"type", 1, 1, "type TEXT"},
    {"wheel", 2, 2, "wheel TARGET STEPS"},
    {"drop", 1, 1, "drop FILE"},
    {"key", 1, 2, "key NAME [TIMES]"},
    {"back", 0, 0, "back"},
    {"ui", 0, 0, "ui"},
    {"table", 0, 0, "table"},
    {"leagues", 0, 0, "leagues"},
    {"goals", 0, 1, "goals [achievements]"},
    {"streak", 0, 0, "streak"},
    {"progression", 0, 0, "progression"},
    {"looks", 0, 0, "looks"},
    {"opponent", 0, 0, "opponent"},
    {"seasons", 0, 0, "seasons"},
    {"play", 1, 1, "play ROUNDS"},
    {"celebrate", 1, 1, "celebrate NAME"},
    {"pages", 0, 0, "pages"},
    {"monkey", 1, 2, "monkey STEPS [wild]"},
    {"resize", 2, 2, "resize WIDTH HEIGHT"},
    {"pause", 0, 0, "pause"},
    {"resume", 0, 0, "resume"},
    {"clock", 1, 1, "clock SECONDS"},
    {"zone", 1, 1, "zone NAME|OFFSET"},
    {"link", 1, 1, "link URL"},
    {"restart", 0, 0, "restart"},
    {"crash", 0, 0, "crash"},
    {"shot", 1, 1, "shot FILE"},
    {"errors", 0, 0, "errors"},
    {"stats", 0, 0, "stats"},
    {"voices", 0, 0, "voices"},
    {"show", 1, 2, "show SCREEN [VARIANT]"},
    {"screens", 0, 0, "screens"},
    {"dormant", 0, 0, "dormant"},
    {"service", 0, 3, "service [NAME down|slow SECONDS|status CODE|empty|half|up]"},
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<double> ParseDriveNumber(std::string_view text) {
    double v = 0;
    // from_chars ignores the locale and skips no leading space or plus sign. It stops at the first
    // character it can't use, so the end check is what refuses "12px"; the finite check refuses
    // "inf" and "nan", which it does parse.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

DriveParse ParseDriveLine(std::string_view text, int line) {
    DriveParse out;
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    // Leaves both command and error empty, which is how a blank or comment line differs from a
    // failure. A # counts only as the first character: in "tap #a" it belongs to the argument.
    if (i == text.size() || text[i] == '#') return out;
    size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    DriveCommand cmd;
    cmd.name = std::string(text.substr(start, i - start));
    cmd.line = line;
    const Spec* spec = nullptr;
    for (const auto& s : kSpecs)
        if (cmd.name == s.name) spec = &s;
    // A dormant feature's own command takes what arguments it checks itself.
    static constexpr Spec kDormantCommand{"", 0, 16, ""};
    // The table is asked first, so a built-in command wins over a dormant one of the same name.
    if (!spec && Dormant::FindCommand(cmd.name)) spec = &kDormantCommand;
    if (!spec) {
        out.error = "unknown command '" + cmd.name + "'";
        return out;
    }
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i == text.size()) break;
        std::string arg;
        bool quoted = text[i] == '"';
        if (quoted) {
            ++i;
            bool closed = false;
            for (; i < text.size(); ++i) {
                // The character after a backslash is taken as it is, so \n gives a plain n. A
                // backslash that ends the line is kept, and the text then counts as not closed.
                if (text[i] == '\\' && i + 1 < text.size()) {
                    arg += text[++i];
                } else if (text[i] == '"') {
                    closed = true;
                    // Steps past the closing quote. No space is needed after it: "a"b gives the
                    // two arguments a and b.
                    ++i;
                    break;
                } else {
                    arg += text[i];
                }
            }
            if (!closed) {
                out.error = "a quoted text is not closed";
                return out;
            }
        } else if (cmd.name == "type" || cmd.name == "drop") {
            // Everything to the end of the line, inner spaces kept.
            size_t end = text.size();
            while (end > i && IsSpace(text[end - 1])) --end;
            arg = std::string(text.substr(i, end - i));
            // Ends the outer loop, so the rest of the line stays one argument.
            i = text.size();
        } else {
            while (i < text.size() && !IsSpace(text[i])) arg += text[i++];
        }
        cmd.args.push_back(std::move(arg));
        // Pushed together with args, so the same index fits both lists.
        cmd.quoted.push_back(quoted);
    }
    int n = static_cast<int>(cmd.args.size());
    if (n < spec->minArgs || n > spec->maxArgs) {
        out.error = std::string("usage: ") + spec->usage;
        return out;
    }
    out.command = std::move(cmd);
    return out;
}

// Never fails: what is neither quoted nor a point becomes a name. "120,48.5" is a point, while
// "Panel,2" and "1,2,3" are names, because both sides of the first comma must be whole numbers or
// decimals. Quotes are checked first, so a visible text that looks like a point stays a text.
DriveTarget ParseDriveTarget(const std::string& arg, bool quoted) {
    DriveTarget t;
    if (quoted) {
        t.kind = DriveTarget::Kind::Text;
        t.text = arg;
        return t;
    }
    auto comma = arg.find(',');
    if (comma != std::string::npos) {
        auto x = ParseDriveNumber(std::string_view(arg).substr(0, comma));
        auto y = ParseDriveNumber(std::string_view(arg).substr(comma + 1));
        if (x && y) {
            t.kind = DriveTarget::Kind::Point;
            t.x = static_cast<float>(*x);
            t.y = static_cast<float>(*y);
            return t;
        }
    }
    t.kind = DriveTarget::Kind::Name;
    t.text = arg;
    return t;
}
