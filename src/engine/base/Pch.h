#pragma once
// The one precompiled header: the standard library and engine/base. Nothing heavy (JSON, XML,
// regex, SDL, GL) belongs here.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Exception.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
