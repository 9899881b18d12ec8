// The registry's idea of each class's bases must be the language's: component queries go by the
// registry, so a class registered under the wrong base would be missed by them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/TypeInfo.h"
#include "support/Testing.h"

TEST(Registry, EveryComponentClassIsRegisteredUnderItsOwnBases) {
    for (const TypeInfo* a : TypeInfo::All()) {
        if (a->isStruct() || a->isAbstract() || !a->isComponent()) continue;
        std::unique_ptr<Object> obj = a->Create();
        ASSERT_TRUE(obj) << a->name();
        EXPECT_EQ(&obj->typeInfo(), a) << a->name() << " does not declare itself";
        for (const TypeInfo* b : TypeInfo::All())
            if (!b->isStruct() && b->isComponent())
                EXPECT_EQ(b->Cast(obj.get()) != nullptr, a->IsA(*b)) << a->name() << " as " << b->name();
    }
}
