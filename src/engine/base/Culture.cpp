/*
 * Builds a fixed table of cultures, holding their number, currency and date conventions and names,
 * and tracks which one is current. The maker functions start from a default Culture and override
 * fields, so whatever they leave alone keeps the default. Registry collects the results on first
 * use and keeps them for the rest of the process, which lets lookups return plain pointers and
 * references. Find() searches that table by name, and its list order decides what a bare language
 * code means. The current culture is a pointer guarded by a mutex; null stands for the invariant
 * one.
 */
#include "engine/base/Culture.h"

#include <mutex>

#include "engine/base/StaticReset.h"

namespace {
Culture MakeInvariant() { return Culture{}; }

Culture MakeEnUs() {
    Culture c;
    c.name = "en-US";
    c.currencySymbol = "$";
    c.percentPositivePattern = 1;
    c.positiveInfinitySymbol = "\xE2\x88\x9E";
    c.negativeInfinitySymbol = "-\xE2\x88\x9E";
    c.shortDatePattern = "M/d/yyyy";
    c.longDatePattern = "dddd, MMMM d, yyyy";
    c.shortTimePattern = "h:mm tt";
    c.longTimePattern = "h:mm:ss tt";
    c.monthDayPattern = "MMMM d";
    c.yearMonthPattern = "MMMM yyyy";
    return c;
}

// Common base for several cultures with a decimal comma: euro currency, 24-hour times and
// firstDayOfWeek 1. It sets no date patterns and no names, so a caller that leaves them out gets
// the defaults of Culture. Callers change what differs afterwards, as pt-BR does with its currency
// and first day.
Culture European(const char* name, const char* group, int percentPattern) {
    Culture c;
    c.name = name;
    c.decimalSeparator = ",";
    c.groupSeparator = group;
    c.percentPositivePattern = percentPattern;
    c.currencySymbol = "\xE2\x82\xAC";
    c.currencyPositivePattern = 3;
    c.positiveInfinitySymbol = "\xE2\x88\x9E";
    c.negativeInfinitySymbol = "-\xE2\x88\x9E";
    c.firstDayOfWeek = 1;
    c.shortTimePattern = "HH:mm";
    c.longTimePattern = "HH:mm:ss";
    return c;
}

Culture MakeDeDe() {
    Culture c = European("de-DE", ".", 0);
    c.shortDatePattern = "dd.MM.yyyy";
    c.longDatePattern = "dddd, d. MMMM yyyy";
    // Set by hand to match the dots in the short date pattern, because European() does not derive
    // the separator from it; Named() does.
    c.dateSeparator = ".";
    c.monthDayPattern = "d. MMMM";
    c.yearMonthPattern = "MMMM yyyy";
    c.monthNames = {"Januar", "Februar", "M\xC3\xA4rz", "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September",   "Oktober", "November", "Dezember"};
    c.abbreviatedMonthNames = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
                               "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};
    // Day arrays start at Sunday here and in the other cultures, so index 0 is Sunday and 6 is
    // Saturday. A list begun on Monday would shift each name by a day.
    c.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    c.abbreviatedDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    return c;
}

Culture MakeFrFr() {
    Culture c = European("fr-FR", "\xE2\x80\xAF", 0);
    c.shortDatePattern = "dd/MM/yyyy";
    c.longDatePattern = "dddd d MMMM yyyy";
    c.monthDayPattern = "d MMMM";
    c.yearMonthPattern = "MMMM yyyy";
    // A hex escape takes in each hex digit that follows it. In the last name the letter c after
    // the escape would be read as part of it, so the literal is split in two and the compiler
    // joins the halves afterwards.
    c.monthNames = {"janvier",
                    "f\xC3\xA9vrier",
                    "mars",
                    "avril",
                    "mai",
                    "juin",
                    "juillet",
                    "ao\xC3\xBBt",
                    "septembre",
                    "octobre",
                    "novembre",
                    "d\xC3\xA9"
                    "cembre"};
    c.abbreviatedMonthNames = {"janv.",
                               "f\xC3\xA9vr.",
                               "mars",
                               "avr.",
                               "mai",
                               "juin",
                               "juil.",
                               "ao\xC3\xBBt",
                               "sept.",
                               "oct.",
                               "nov.",
                               "d\xC3\xA9"
                               "c."};
    c.dayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    c.abbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    return c;
}

Culture MakeEsEs() {
    Culture c = European("es-ES", ".", 0);
    c.shortDatePattern = "dd/MM/yyyy";
    // Quotes mark literal text in a pattern. Without them the d of de would be read as a day
    // field.
    c.longDatePattern = "dddd, d 'de' MMMM 'de' yyyy";
    c.longTimePattern = "H:mm:ss";
    c.shortTimePattern = "H:mm";
    c.monthDayPattern = "d 'de' MMMM";
    c.yearMonthPattern = "MMMM 'de' yyyy";
    c.monthNames = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    c.abbreviatedMonthNames = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"};
    c.dayNames = {"domingo",
                  "lunes",
                  "martes",
                  "mi\xC3\xA9rcoles",
                  "jueves",
                  "viernes",
                  "s\xC3\xA1"
                  "bado"};
    c.abbreviatedDayNames = {"dom",
                             "lun",
                             "mar",
                             "mi\xC3\xA9",
                             "jue",
                             "vie",
                             "s\xC3\xA1"
                             "b"};
    return c;
}

Culture MakePtBr() {
    // Three of the base's choices are replaced after the call: the currency symbol, its pattern
    // and the first day of the week. The decimal comma and 24-hour times stay, so 1234.5 is
    // written 1.234,5 when grouped.
    Culture c = European("pt-BR", ".", 1);
    c.currencySymbol = "R$";
    c.currencyPositivePattern = 2;
    c.firstDayOfWeek = 0;
    c.shortDatePattern = "dd/MM/yyyy";
    c.longDatePattern = "dddd, d 'de' MMMM 'de' yyyy";
    c.monthDayPattern = "d 'de' MMMM";
    c.yearMonthPattern = "MMMM 'de' yyyy";
    c.monthNames = {"janeiro", "fevereiro", "mar\xC3\xA7o", "abril",   "maio",     "junho",
                    "julho",   "agosto",    "setembro",     "outubro", "novembro", "dezembro"};
    c.abbreviatedMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
    c.dayNames = {"domingo",
                  "segunda-feira",
                  "ter\xC3\xA7"
                  "a-feira",
                  "quarta-feira",
                  "quinta-feira",
                  "sexta-feira",
                  "s\xC3\xA1"
                  "bado"};
    c.abbreviatedDayNames = {"dom",
                             "seg",
                             "ter",
                             "qua",
                             "qui",
                             "sex",
                             "s\xC3\xA1"
                             "b"};
    return c;
}

Culture MakeItIt() {
    Culture c = European("it-IT", ".", 1);
    c.shortDatePattern = "dd/MM/yyyy";
    c.longDatePattern = "dddd d MMMM yyyy";
    c.monthDayPattern = "d MMMM";
    c.yearMonthPattern = "MMMM yyyy";
    c.monthNames = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                    "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    c.abbreviatedMonthNames = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
    c.dayNames = {"domenica",       "luned\xC3\xAC",  "marted\xC3\xAC", "mercoled\xC3\xAC",
                  "gioved\xC3\xAC", "venerd\xC3\xAC", "sabato"};
    c.abbreviatedDayNames = {"dom", "lun", "mar", "mer", "gio", "ven", "sab"};
    return c;
}

Culture MakeRuRu() {
    Culture c = European("ru-RU", "\xC2\xA0", 0);
    c.currencySymbol = "\xE2\x82\xBD";
    c.shortDatePattern = "dd.MM.yyyy";
    c.longDatePattern = "d MMMM yyyy";
    c.dateSeparator = ".";
    c.monthDayPattern = "d MMMM";
    c.yearMonthPattern = "MMMM yyyy";
    c.nanSymbol = "\xD0\xBD\xD0\xB5\x20\xD1\x87\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE";
    c.monthNames = {"\xD1\x8F\xD0\xBD\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C",
                    "\xD1\x84\xD0\xB5\xD0\xB2\xD1\x80\xD0\xB0\xD0\xBB\xD1\x8C",
                    "\xD0\xBC\xD0\xB0\xD1\x80\xD1\x82",
                    "\xD0\xB0\xD0\xBF\xD1\x80\xD0\xB5\xD0\xBB\xD1\x8C",
                    "\xD0\xBC\xD0\xB0\xD0\xB9",
                    "\xD0\xB8\xD1\x8E\xD0\xBD\xD1\x8C",
                    "\xD0\xB8\xD1\x8E\xD0\xBB\xD1\x8C",
                    "\xD0\xB0\xD0\xB2\xD0\xB3\xD1\x83\xD1\x81\xD1\x82",
                    "\xD1\x81\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8F\xD0\xB1\xD1\x80\xD1\x8C",
                    "\xD0\xBE\xD0\xBA\xD1\x82\xD1\x8F\xD0\xB1\xD1\x80\xD1\x8C",
                    "\xD0\xBD\xD0\xBE\xD1\x8F\xD0\xB1\xD1\x80\xD1\x8C",
                    "\xD0\xB4\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1\x80\xD1\x8C"};
    c.abbreviatedMonthNames = {"\xD1\x8F\xD0\xBD\xD0\xB2", "\xD1\x84\xD0\xB5\xD0\xB2", "\xD0\xBC\xD0\xB0\xD1\x80",
                               "\xD0\xB0\xD0\xBF\xD1\x80", "\xD0\xBC\xD0\xB0\xD0\xB9", "\xD0\xB8\xD1\x8E\xD0\xBD",
                               "\xD0\xB8\xD1\x8E\xD0\xBB", "\xD0\xB0\xD0\xB2\xD0\xB3", "\xD1\x81\xD0\xB5\xD0\xBD",
                               "\xD0\xBE\xD0\xBA\xD1\x82", "\xD0\xBD\xD0\xBE\xD1\x8F", "\xD0\xB4\xD0\xB5\xD0\xBA"};
    c.dayNames = {"\xD0\xB2\xD0\xBE\xD1\x81\xD0\xBA\xD1\x80\xD0\xB5\xD1\x81\xD0\xB5\xD0\xBD\xD1\x8C\xD0\xB5",
                  "\xD0\xBF\xD0\xBE\xD0\xBD\xD0\xB5\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB8\xD0\xBA",
                  "\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xBD\xD0\xB8\xD0\xBA",
                  "\xD1\x81\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0",
                  "\xD1\x87\xD0\xB5\xD1\x82\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB3",
                  "\xD0\xBF\xD1\x8F\xD1\x82\xD0\xBD\xD0\xB8\xD1\x86\xD0\xB0",
                  "\xD1\x81\xD1\x83\xD0\xB1\xD0\xB1\xD0\xBE\xD1\x82\xD0\xB0"};
    c.abbreviatedDayNames = {"\xD0\x92\xD1\x81", "\xD0\x9F\xD0\xBD", "\xD0\x92\xD1\x82", "\xD0\xA1\xD1\x80",
                             "\xD0\xA7\xD1\x82", "\xD0\x9F\xD1\x82", "\xD0\xA1\xD0\xB1"};
    return c;
}

Culture MakeJaJp() {
    // Starts from the plain defaults, not from European(), so the decimal and group separators are
    // those of the invariant culture.
    Culture c;
    c.name = "ja-JP";
    c.currencySymbol = "\xEF\xBF\xA5";
    c.currencyDecimalDigits = 0;
    c.percentPositivePattern = 1;
    c.positiveInfinitySymbol = "\xE2\x88\x9E";
    c.negativeInfinitySymbol = "-\xE2\x88\x9E";
    c.shortDatePattern = "yyyy/MM/dd";
    c.longDatePattern =
        "yyyy\xE5\xB9\xB4M\xE6\x9C\x88"
        "d\xE6\x97\xA5"
        "dddd";
    c.shortTimePattern = "H:mm";
    c.longTimePattern = "H:mm:ss";
    c.monthDayPattern =
        "M\xE6\x9C\x88"
        "d\xE6\x97\xA5";
    c.yearMonthPattern = "yyyy\xE5\xB9\xB4M\xE6\x9C\x88";
    c.amDesignator = "\xE5\x8D\x88\xE5\x89\x8D";
    c.pmDesignator = "\xE5\x8D\x88\xE5\xBE\x8C";
    // Full and abbreviated months are the same text, a number plus a suffix: i = 0 gives 1 and i =
    // 11 gives 12. The chain assigns the short name first and copies it to the full one.
    for (int i = 0; i < 12; ++i) c.monthNames[i] = c.abbreviatedMonthNames[i] = std::to_string(i + 1) + "\xE6\x9C\x88";
    const char* days[] = {"\xE6\x97\xA5", "\xE6\x9C\x88", "\xE7\x81\xAB", "\xE6\xB0\xB4",
                          "\xE6\x9C\xA8", "\xE9\x87\x91", "\xE5\x9C\x9F"};
    for (int i = 0; i < 7; ++i) {
        c.abbreviatedDayNames[i] = days[i];
        c.dayNames[i] = std::string(days[i]) + "\xE6\x9B\x9C\xE6\x97\xA5";
    }
    return c;
}

// Fills a culture from positional arguments. Many neighbours are plain strings, so two swapped
// ones still compile: dec comes before group, and the patterns run short date, long date, short
// time, long time, month and day, year and month. The AM and PM designators, currency digits and
// time separator are not parameters; callers set them on the result where the default does not
// fit.
Culture Named(const char* name, const char* dec, const char* group, int percent, const char* currency,
              int currencyPattern, int firstDay, const char* shortDate, const char* longDate, const char* shortTime,
              const char* longTime, const char* monthDay, const char* yearMonth, std::array<std::string, 12> months,
              std::array<std::string, 12> shortMonths, std::array<std::string, 7> days,
              std::array<std::string, 7> shortDays) {
    Culture c;
    c.name = name;
    c.decimalSeparator = dec;
    c.groupSeparator = group;
    c.percentPositivePattern = percent;
    c.currencySymbol = currency;
    c.currencyPositivePattern = currencyPattern;
    c.positiveInfinitySymbol = "∞";
    c.negativeInfinitySymbol = "-∞";
    c.firstDayOfWeek = firstDay;
    c.shortDatePattern = shortDate;
    c.longDatePattern = longDate;
    c.shortTimePattern = shortTime;
    c.longTimePattern = longTime;
    c.monthDayPattern = monthDay;
    c.yearMonthPattern = yearMonth;
    c.monthNames = std::move(months);
    c.abbreviatedMonthNames = std::move(shortMonths);
    c.dayNames = std::move(days);
    c.abbreviatedDayNames = std::move(shortDays);
    // Takes the first dot, dash or slash in the short date as the separator: yyyy-MM-dd gives a
    // dash and d.MM.yyyy a dot. The break stops at the first match; a pattern with none keeps the
    // default.
    for (char ch : c.shortDatePattern)
        if (ch == '.' || ch == '-' || ch == '/') {
            c.dateSeparator = std::string(1, ch);
            break;
        }
    return c;
}

// Gives 1 to 12, each followed by the month sign, without a leading zero. zh-CN uses it for short
// names only, zh-HK for both lists.
const std::array<std::string, 12> NumberedMonths() {
    std::array<std::string, 12> m;
    for (int i = 0; i < 12; ++i) m[i] = std::to_string(i + 1) + "月";
    return m;
}

// Order counts here, because Registry appends this list after its own and Find() takes the first
// match for a bare language: zh-CN before zh-HK makes zh mean zh-CN. A new region belongs after
// the one that should stand for the language.
std::vector<Culture> MoreCultures() {
    std::vector<Culture> out;
    Culture enGb = Named("en-GB", ".", ",", 1, "£", 0, 1, "dd/MM/yyyy", "dddd, d MMMM yyyy", "HH:mm", "HH:mm:ss",
                         "d MMMM", "MMMM yyyy", Culture{}.monthNames, Culture{}.abbreviatedMonthNames,
                         Culture{}.dayNames, Culture{}.abbreviatedDayNames);
    enGb.amDesignator = "am";
    enGb.pmDesignator = "pm";
    out.push_back(enGb);

    // Both month lists are passed empty and filled by the loop below, since the names are only
    // numbers with a suffix. The tt stands before the hour, so the designators set afterwards lead
    // the time.
    Culture ko =
        Named("ko-KR", ".", ",", 1, "₩", 0, 0, "yyyy-MM-dd", "yyyy년 M월 d일 dddd", "tt h:mm", "tt h:mm:ss", "M월 d일",
              "yyyy년 M월", {}, {}, {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"},
              {"일", "월", "화", "수", "목", "금", "토"});
    for (int i = 0; i < 12; ++i) ko.monthNames[i] = ko.abbreviatedMonthNames[i] = std::to_string(i + 1) + "월";
    ko.amDesignator = "오전";
    ko.pmDesignator = "오후";
    ko.currencyDecimalDigits = 0;
    out.push_back(ko);

    std::array<std::string, 12> zhMonths{"一月", "二月", "三月", "四月", "五月",   "六月",
                                         "七月", "八月", "九月", "十月", "十一月", "十二月"};
    std::array<std::string, 7> zhDays{"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    Culture zhCn =
        Named("zh-CN", ".", ",", 1, "¥", 0, 1, "yyyy/M/d", "yyyy年M月d日", "H:mm", "H:mm:ss", "M月d日", "yyyy年M月",
              zhMonths, NumberedMonths(), zhDays, {"周日", "周一", "周二", "周三", "周四", "周五", "周六"});
    zhCn.amDesignator = "上午";
    zhCn.pmDesignator = "下午";
    out.push_back(zhCn);
    Culture zhHk = Named("zh-HK", ".", ",", 1, "HK$", 0, 0, "d/M/yyyy", "yyyy年M月d日dddd", "H:mm", "H:mm:ss", "M月d日",
                         "yyyy年M月", NumberedMonths(), NumberedMonths(), zhDays,
                         {"週日", "週一", "週二", "週三", "週四", "週五", "週六"});
    zhHk.amDesignator = "上午";
    zhHk.pmDesignator = "下午";
    out.push_back(zhHk);

    out.push_back(Named("nl-NL", ",", ".", 1, "€", 2, 1, "dd-MM-yyyy", "dddd d MMMM yyyy", "HH:mm", "HH:mm:ss",
                        "d MMMM", "MMMM yyyy",
                        {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september",
                         "oktober", "november", "december"},
                        {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
                        {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"},
                        {"zo", "ma", "di", "wo", "do", "vr", "za"}));
    out.push_back(Named("sv-SE", ",", "\u00A0", 0, "kr", 3, 1, "yyyy-MM-dd", "dddd d MMMM yyyy", "HH:mm", "HH:mm:ss",
                        "d MMMM", "MMMM yyyy",
                        {"januari", "februari", "mars", "april", "maj", "juni", "juli", "augusti", "september",
                         "oktober", "november", "december"},
                        {"jan.", "feb.", "mars", "apr.", "maj", "juni", "juli", "aug.", "sep.", "okt.", "nov.", "dec."},
                        {"söndag", "måndag", "tisdag", "onsdag", "torsdag", "fredag", "lördag"},
                        {"sön", "mån", "tis", "ons", "tors", "fre", "lör"}));
    out.push_back(Named("nb-NO", ",", "\u00A0", 0, "kr", 2, 1, "dd.MM.yyyy", "dddd d. MMMM yyyy", "HH:mm", "HH:mm:ss",
                        "d. MMMM", "MMMM yyyy",
                        {"januar", "februar", "mars", "april", "mai", "juni", "juli", "august", "september", "oktober",
                         "november", "desember"},
                        {"jan.", "feb.", "mar.", "apr.", "mai", "jun.", "jul.", "aug.", "sep.", "okt.", "nov.", "des."},
                        {"søndag", "mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag"},
                        {"søn.", "man.", "tir.", "ons.", "tor.", "fre.", "lør."}));
    Culture da = Named("da-DK", ",", ".", 0, "kr.", 3, 1, "dd.MM.yyyy", "dddd 'den' d. MMMM yyyy", "HH.mm", "HH.mm.ss",
                       "d. MMMM", "MMMM yyyy",
                       {"januar", "februar", "marts", "april", "maj", "juni", "juli", "august", "september", "oktober",
                        "november", "december"},
                       {"jan.", "feb.", "mar.", "apr.", "maj", "jun.", "jul.", "aug.", "sep.", "okt.", "nov.", "dec."},
                       {"søndag", "mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag"},
                       {"søn.", "man.", "tirs.", "ons.", "tors.", "fre.", "lør."});
    // Named() derives only the date separator. The dots in HH.mm therefore need this line to keep
    // timeSeparator in agreement with the patterns.
    da.timeSeparator = ".";
    out.push_back(da);
    // A copy of es-ES with new number and currency conventions: 1234.5 becomes 1,234.5 in place of
    // 1.234,5. Names and date patterns are inherited, so an edit to MakeEsEs() reaches es-419 and
    // es-MX as well.
    Culture es419 = MakeEsEs();
    es419.name = "es-419";
    es419.decimalSeparator = ".";
    es419.groupSeparator = ",";
    es419.currencySymbol = "$";
    es419.currencyPositivePattern = 0;
    es419.firstDayOfWeek = 0;
    out.push_back(es419);
    // Copied after the changes above, so it differs from es-419 in name alone. A change meant only
    // for es-419 would have to come after this copy and before es419 is pushed.
    Culture esMx = es419;
    esMx.name = "es-MX";
    out.push_back(esMx);
    out.push_back(Named("pl-PL", ",", "\u00A0", 1, "zł", 3, 1, "dd.MM.yyyy", "dddd, d MMMM yyyy", "HH:mm", "HH:mm:ss",
                        "d MMMM", "MMMM yyyy",
                        {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień", "wrzesień",
                         "październik", "listopad", "grudzień"},
                        {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"},
                        {"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"},
                        {"niedz.", "pon.", "wt.", "śr.", "czw.", "pt.", "sob."}));
    out.push_back(Named(
        "tr-TR", ",", ".", 2, "₺", 0, 1, "d.MM.yyyy", "d MMMM yyyy dddd", "HH:mm", "HH:mm:ss", "d MMMM", "MMMM yyyy",
        {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"},
        {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"},
        {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"},
        {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"}));
    return out;
}

// Owns the cultures and a list of pointers to them. The pointers lead into the object's own
// members, so a copy of a Registry would still point into the original.
struct Registry {
    Culture invariant = MakeInvariant();
    std::vector<Culture> known{MakeEnUs(), MakeDeDe(), MakeFrFr(), MakeEsEs(),
                               MakePtBr(), MakeItIt(), MakeRuRu(), MakeJaJp()};
    std::vector<const Culture*> all;
    Registry() {
        // The vector known must be complete before pointers to its elements are taken, since
        // push_back may move the elements to a new block and leave earlier pointers dangling. So
        // all is filled last: the invariant first, then known in order.
        for (auto& c : MoreCultures()) known.push_back(std::move(c));
        all.push_back(&invariant);
        for (auto& c : known) all.push_back(&c);
    }
};

Registry& Cultures() {
    // Allocated once and never deleted, so the cultures remain valid even while other static
    // objects are being destroyed at exit. The first call builds it, and the language makes that
    // initialization happen once across threads.
    static Registry* r = new Registry;
    return *r;
}

std::mutex currentMutex;
const Culture* current = nullptr;
StaticReset::Registration resetCurrent{[] {
    std::lock_guard lock(currentMutex);
    current = nullptr;
}};

// Folds ASCII letters alone and does not consult the C locale, so names match the same way under
// each system setting. An underscore counts as a dash: EN_us matches en-US.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : (c == '_' ? '-' : c); }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}
}  // namespace

const Culture& Culture::Invariant() { return Cultures().invariant; }

const std::vector<const Culture*>& Culture::All() { return Cultures().all; }

// Tries the names in a fixed order: the invariant ones, exact names, aliases, then a bare
// two-letter language. There is no step from an unlisted region to its language: fr gives fr-FR,
// but fr-CA gives null, so callers have to handle null.
const Culture* Culture::Find(std::string_view name) {
    auto& r = Cultures();
    if (name.empty() || SameName(name, "iv") || SameName(name, "invariant")) return &r.invariant;
    for (auto& c : r.known)
        if (SameName(c.name, name)) return &c;
    // No listed culture name begins with the letters no, so the two-letter search could not find
    // Norwegian by that code. The recursion ends at once because nb-NO is in the table.
    if (SameName(name, "no") || SameName(name, "nb")) return Find("nb-NO");
    if (SameName(name, "zh-hans")) return Find("zh-CN");
    if (SameName(name, "zh-hant")) return Find("zh-HK");
    // A bare language picks the first region listed for it.
    if (name.size() == 2) {
        for (auto& c : r.known)
            if (SameName(std::string_view(c.name).substr(0, 2), name)) return &c;
    }
    return nullptr;
}

// The reference is used after the lock is gone. That works because the culture it names is not
// freed when another becomes current: it sits in the registry or among the copies SetCurrent()
// keeps.
const Culture& Culture::Current() {
    std::lock_guard lock(currentMutex);
    return current ? *current : Invariant();
}

void Culture::SetCurrent(const Culture& culture) {
    // Known cultures live for the whole process; anything else is copied to keep it alive.
    static std::vector<std::unique_ptr<Culture>> kept;
    // Guards kept as well as current, so two threads cannot grow the list at the same time.
    // Calling Current() below this point would lock the same mutex twice.
    std::lock_guard lock(currentMutex);
    // Compares addresses, not names: a caller's own copy of de-DE does not match and goes on to be
    // stored.
    for (auto* c : All())
        if (c == &culture) {
            current = c;
            return;
        }
    // The copy is held by pointer, so its address stays the same when the vector grows. Earlier
    // copies are not removed, since references from Current() may still point at them.
    kept.push_back(std::make_unique<Culture>(culture));
    current = kept.back().get();
}
