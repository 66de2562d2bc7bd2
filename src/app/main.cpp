// The executable: no options of its own (Qt reads its standard ones), no files, no settings.

#include "app/startup.h"
#include "platform/vcl/application.h"

int main(int argc, char** argv)
{
    ApplicationScope application(argc, argv);
    return WinMain();
}
