// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A main window on the offscreen platform with every message box recorded instead of shown:
// MainWindowTest over the wave driver a fixture chooses, Form1Test over the scripted driver.

#include "app/form1.h"
#include "form1_probe.h"
#include "platform/vcl/vcl.h"
#include "platform/wave/driver.h"
#include "support/wave/scripted_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class MainWindowTest : public ::testing::Test {
protected:
    // The driver the window records with; null for the program's own default driver.
    virtual std::shared_ptr<WaveDriver> waveDriver() = 0;

    void SetUp() override
    {
        setWaveDriver(waveDriver());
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

    std::vector<MessageBoxRequest> boxes;
    TForm1* form = nullptr;
};

class Form1Test : public MainWindowTest {
protected:
    std::shared_ptr<WaveDriver> waveDriver() override { return driver; }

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
};
