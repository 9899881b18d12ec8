#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/EnumNames.h"

enum class KivoRESTMethod { GET = 0, POST = 1, PUT = 2, DELETE = 3, HEAD = 4, OPTIONS = 5, PATCH = 6, MERGE = 7 };
ENUM_NAMES(KivoRESTMethod, GET, POST, PUT, DELETE, HEAD, OPTIONS, PATCH, MERGE)

enum class KivoResponseStatus { None = 0, Completed = 1, Error = 2, TimedOut = 3, Aborted = 4 };
ENUM_NAMES(KivoResponseStatus, None, Completed, Error, TimedOut, Aborted)

/// HTTP status codes by their standard numbers; a received code outside the list is kept as its number.
enum class KivoHttpStatusCode : int {
    Continue = 100,
    SwitchingProtocols = 101,
    OK = 200,
    Created = 201,
    Accepted = 202,
    NonAuthoritativeInformation = 203,
    NoContent = 204,
    ResetContent = 205,
    PartialContent = 206,
    MultipleChoices = 300,
    Ambiguous = 300,
    MovedPermanently = 301,
    Moved = 301,
    Found = 302,
    Redirect = 302,
    SeeOther = 303,
    RedirectMethod = 303,
    NotModified = 304,
    UseProxy = 305,
    Unused = 306,
    TemporaryRedirect = 307,
    RedirectKeepVerb = 307,
    BadRequest = 400,
    Unauthorized = 401,
    PaymentRequired = 402,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    NotAcceptable = 406,
    ProxyAuthenticationRequired = 407,
    RequestTimeout = 408,
    Conflict = 409,
    Gone = 410,
    LengthRequired = 411,
    PreconditionFailed = 412,
    RequestEntityTooLarge = 413,
    RequestUriTooLong = 414,
    UnsupportedMediaType = 415,
    RequestedRangeNotSatisfiable = 416,
    ExpectationFailed = 417,
    UpgradeRequired = 426,
    InternalServerError = 500,
    NotImplemented = 501,
    BadGateway = 502,
    ServiceUnavailable = 503,
    GatewayTimeout = 504,
    HttpVersionNotSupported = 505,
};
// Names by which codes print (the first of each number).
ENUM_NAMES(KivoHttpStatusCode, Continue, SwitchingProtocols, OK, Created, Accepted, NonAuthoritativeInformation,
           NoContent, ResetContent, PartialContent, MultipleChoices, MovedPermanently, Found, SeeOther, NotModified,
           UseProxy, Unused, TemporaryRedirect, BadRequest, Unauthorized, PaymentRequired, Forbidden, NotFound,
           MethodNotAllowed, NotAcceptable, ProxyAuthenticationRequired, RequestTimeout, Conflict, Gone, LengthRequired,
           PreconditionFailed, RequestEntityTooLarge, RequestUriTooLong, UnsupportedMediaType,
           RequestedRangeNotSatisfiable, ExpectationFailed, UpgradeRequired, InternalServerError, NotImplemented,
           BadGateway, ServiceUnavailable, GatewayTimeout, HttpVersionNotSupported)

/// A request parameter's value: absent, text or a whole number.
using KivoRESTValue = std::variant<std::monostate, std::string, int64_t>;

struct KivoRESTParameter {
    enum class KivoParameterType { HttpHeader = 0, UploadData = 1, QueryString = 2 };

    std::string name;
    KivoRESTValue value;
    KivoParameterType type = KivoParameterType::QueryString;

    KivoRESTParameter() = default;
    KivoRESTParameter(std::string argName, KivoRESTValue argValue, KivoParameterType argType)
        : name(std::move(argName)), value(std::move(argValue)), type(argType) {}
    KivoRESTParameter(std::string argName, const char* argValue, KivoParameterType argType)
        : KivoRESTParameter(std::move(argName), KivoRESTValue(std::string(argValue)), argType) {}
    KivoRESTParameter(std::string argName, int argValue, KivoParameterType argType)
        : KivoRESTParameter(std::move(argName), KivoRESTValue(int64_t{argValue}), argType) {}

    /// Text as it is, whole numbers in decimal digits, an absent value as empty text.
    std::string ValueText() const;
    bool operator==(const KivoRESTParameter&) const = default;
};
ENUM_NAMES(KivoRESTParameter::KivoParameterType, HttpHeader, UploadData, QueryString)

/// The single answer to a request.
struct KivoRESTResponse {
    std::string content;
    std::string errorMessage;
    KivoResponseStatus responseStatus = KivoResponseStatus::None;
    KivoHttpStatusCode statusCode = static_cast<KivoHttpStatusCode>(0);
    std::string targetUrl;
    std::vector<KivoRESTParameter> requestedParameters;

    /// An answer made here for a request refused before sending: Error, 401, no content.
    static KivoRESTResponse LocalError(std::string_view message, std::vector<KivoRESTParameter> parameters = {});

    bool succeeded() const { return responseStatus == KivoResponseStatus::Completed; }
    int statusNumber() const { return static_cast<int>(statusCode); }
    std::string ToString() const;
};
