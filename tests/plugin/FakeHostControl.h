// A host module for tests: it exports the host functions (all, or all but the one named by
// FAKE_HOST_OMIT_*), records every call, and lets the test decide the answers.
#pragma once

#include <mailvane/plugin_api.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FAKE_HOST_MAX_ITEMS 8
#define FAKE_HOST_MAX_CALLS 32

typedef struct FakeHostCall
{
    char name[32];
    int lockHeld; /* what lockHeld() said during the call */
} FakeHostCall;

typedef struct FakeHostControl
{
    /* Set by the test. */
    uint8_t idListResult;
    uint8_t selItemsResult;
    int itemCount;     /* items offered by _GetIDList */
    int selectedCount; /* the first N of them are selected */
    int (*lockHeld)(void);
    void (*onRegister)(void); /* called from _RegisterPlugIn */
    /* Recorded by the host. */
    HostItemRecord items[FAKE_HOST_MAX_ITEMS];
    FakeHostCall calls[FAKE_HOST_MAX_CALLS];
    int callCount;
    uintptr_t registeredWindow;
    int hookCalls;
    void* hookModule;
    char hookSender[128];
    char hookClass[128];
    char hookMessage[256];
    int hookStackEntries;
    char hookFirstFrame[256];
} FakeHostControl;

FakeHostControl* fake_host_control(void);
typedef FakeHostControl* (*fake_host_control_fn)(void);

#ifdef __cplusplus
}
#endif
