// The owner's side of the input dialog: its keyboard button asks the owner for the on-screen
// keyboard. No virtual destructor: owners are never deleted through it.
#pragma once

class ZCInputDlgInterface
{
public:
    virtual void ShowOnScreenKeyboard() = 0;

protected:
    ~ZCInputDlgInterface() = default;
};
