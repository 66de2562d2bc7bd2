#pragma once
// A main window on the offscreen platform, recording from the scripted wave driver, with every
// message box recorded instead of shown.

#include "app/form1.h"
#include "form1_probe.h"
#include "platform/vcl/vcl.h"
#include "platform/wave/driver.h"
#include "platform/wave/scripted_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        setWaveDriver(driver);
        setMessageBoxHook([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return IDOK;
        });
        form = new TForm1(Application);
        form->Show();
        Application->ProcessMessages();
    }

    void TearDown() override
    {
        delete form;
        Application->ProcessMessages();
        setMessageBoxHook({});
        setWaveDriver(nullptr);
    }

    void start()
    {
        form->Button1->Click();
        Application->ProcessMessages();
    }

    // The device fills the next buffer with samples (the rest of it zero) and the window handles
    // the notification.
    void deliverBlock(const std::vector<std::int16_t>& samples = {})
    {
        ASSERT_TRUE(driver->deliver(samples.data(), samples.size()));
        Application->ProcessMessages();
    }

    std::int32_t& bufIndex() { return TForm1Probe::bufIndex(*form); }
    std::int32_t& recording() { return TForm1Probe::recording(*form); }

    std::shared_ptr<ScriptedWaveDriver> driver = std::make_shared<ScriptedWaveDriver>();
    std::vector<MessageBoxRequest> boxes;
    TForm1* form = nullptr;
};
