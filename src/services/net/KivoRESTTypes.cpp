#include "services/net/KivoRESTTypes.h"

#include "engine/base/Format.h"

std::string KivoRESTParameter::ValueText() const {
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    return {};
}

KivoRESTResponse KivoRESTResponse::LocalError(std::string_view message, std::vector<KivoRESTParameter> parameters) {
    KivoRESTResponse response;
    response.errorMessage = std::string(message);
    response.responseStatus = KivoResponseStatus::Error;
    response.statusCode = KivoHttpStatusCode::Unauthorized;
    response.requestedParameters = std::move(parameters);
    return response;
}

std::string KivoRESTResponse::ToString() const {
    if (errorMessage.empty())
        return Format("[Response]:{0}\n[Status]:{1}\n[URL]:{2}\n[Content]:{3}", EnumName(responseStatus),
                      EnumName(statusCode), targetUrl, content);
    return Format("[Response]:{0}\n[Status]:{1}\n[URL]:{2}\n[Error]:{3}\n[Content]:{4}", EnumName(responseStatus),
                  EnumName(statusCode), targetUrl, errorMessage, content);
}
