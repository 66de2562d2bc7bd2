#include "app/startup.h"

#include "app/form1.h"

int startUp(const std::function<void()>& createForms)
{
    try {
        Application->Initialize();
        Application->Title = kApplicationTitle;
        createForms();
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(&exception);
    }
    return 0;
}

int WinMain()
{
    return startUp([] { Application->CreateForm(Form1); });
}
