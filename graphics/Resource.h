// Resource.h - the interface of everything that holds Direct3D objects:
// Release gives them up when the device is lost, Restore makes them again on
// the new device.

#pragma once

class Device3D;

class Resource {
public:
    virtual ~Resource() {}

    // Makes the device objects again on the given device.
    virtual bool Restore(Device3D* device) { return true; }
    // Frees every device object and keeps the object's own state.
    virtual bool Release() { return true; }

protected:
    bool loaded;  // true while the device objects exist; each implementation sets it
};
