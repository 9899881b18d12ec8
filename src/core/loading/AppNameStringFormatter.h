#pragma once
#include <string_view>

class Label;

/// Puts the localised app title into a format string's {0}.
class AppNameStringFormatter {
  public:
    static void SetFormatedString(Label& label, std::string_view format);
    static void SetFormatedStringWithAppName(Label& label, std::string_view format);
};
