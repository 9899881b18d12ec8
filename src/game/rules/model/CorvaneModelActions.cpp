/*
 * Handles the round result with its concrete class: the setter checks the class, and Clone clones
 * the result along with the record.
 */
#include "game/rules/model/CorvaneModelActions.h"

#include "game/rules/model/CorvaneModelRoundResult.h"

Shared<TavoIModelRoundResult> CorvaneModelActionRoundComplete::GetResult() const { return result; }

void CorvaneModelActionRoundComplete::SetResult(Shared<TavoIModelRoundResult> r) {
    auto typed = r.As<CorvaneModelRoundResult>();
    // Null passes and clears the field; a wrong class throws before the old result is replaced.
    if (r && !typed) throw InvalidCastException("round result of the wrong class");
    result = typed;
}

Shared<TavoIModelAction> CorvaneModelActionRoundComplete::Clone() const {
    auto copy = MakeShared<CorvaneModelActionRoundComplete>(*this);
    if (result) copy->result = result->Clone().As<CorvaneModelRoundResult>();
    return copy;
}
