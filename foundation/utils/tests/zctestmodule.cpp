// A small module for the module-loader tests: two exported functions to look up and call.
extern "C" __attribute__((visibility("default"))) int KQ4TestModuleAnswer()
{
    return 42;
}

extern "C" __attribute__((visibility("default"))) const char* KQ4TestModuleName()
{
    return "kq4testmodule";
}
