#include "game/rules/bots/CorvaneBotDefinition.h"

const CorvaneBotParameters& CorvaneBotDefinition::GetBotParameters() const {
    static const CorvaneBotParameters defaults;
    return botParams ? botParams->GetBotParameters() : defaults;
}
