#pragma once
// An ad manager whose parameters come from a built-in provider holding an empty object, for a test
// to fill with the remote ad parameters it needs.
class KivoAdManager;
class KivoBuiltInAdParams;

struct BuiltInAdParams {
    KivoAdManager* ads = nullptr;
    KivoBuiltInAdParams* params = nullptr;
};

BuiltInAdParams MakeAdManagerWithBuiltInParams();
