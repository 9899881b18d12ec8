#include "core/loading/AppNameStringFormatter.h"

#include "engine/base/StringUtil.h"
#include "engine/ui/Label.h"
#include "util/localization/KivoLocalization.h"

void AppNameStringFormatter::SetFormatedString(Label& label, std::string_view format) {
    SetFormatedStringWithAppName(label, format);
}

void AppNameStringFormatter::SetFormatedStringWithAppName(Label& label, std::string_view format) {
    // A plain replacement: the format string may hold braces that are no format items.
    std::string text(format);
    const std::string title = KivoLocalization::Get(LocKey::Game::APPTITLE);
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + title.size()))
        text.replace(at, 3, title);
    label.setText(text);
}
