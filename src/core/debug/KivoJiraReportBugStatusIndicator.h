#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Label;
class Node;

namespace Kivo::DebugOptions {

enum class JiraReportBugStatus : int32_t { None = 0, Pending = 1, Success = 2, Failure = 3 };
ENUM_NAMES(JiraReportBugStatus, None, Pending, Success, Failure)

/// Beside the bug-report popup: whether a report ticket is being sent, was sent or failed, with a
/// "Ticket Sending" text whose dots count up every half second.
class KivoJiraReportBugStatusIndicator : public Behaviour {
    CORVANE_OBJECT(KivoJiraReportBugStatusIndicator, Behaviour)
  public:
    static constexpr float UPDATE_LOADING_TEXT_TIME = 0.5f;

    std::vector<Ref<Node>> pendingObjects;
    std::vector<Ref<Node>> successObjects;
    std::vector<Ref<Node>> failureObjects;
    Ref<Label> statusText;
    float timeElapsed = 0;
    int dotCount = 0;

    void UpdateStatus(JiraReportBugStatus status);

  protected:
    void OnUpdate() override;
};

}  // namespace Kivo::DebugOptions
