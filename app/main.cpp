// The program entry of KQ4Mixer: everything it does is the application shell's main road.
#include "zcmixerappmain.h"

int main(int argc, char** argv)
{
    return ZCMixerAppMain(argc, argv, KQ4_PROGRAM_VERSION);
}
