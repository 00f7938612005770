/* A minimal plug-in for the loader tests: it reports made-up texts and, when run, counts the
 * host's items through the host functions it finds in the handle it is given. */
#include <mailvane/plugin_api.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>

__attribute__((visibility("default"))) void get_plugin_info2(PluginInfoRecord* record)
{
    record->version = 1;
    memcpy(record->caption, "Fake caption", 12);
    memcpy(record->description, "Fake description", 16);
}

__attribute__((visibility("default"))) void get_plugin_info(char* caption, char* description,
                                                            int32_t* value)
{
    memcpy(caption, "Fake caption", 12);
    memcpy(description, "Fake description", 16);
    *value = 1;
}

#ifndef FAKE_PLUGIN_WITHOUT_EXECUTE
static void countItem(MvItemList* self, const HostItemRecord* item)
{
    (void)item;
    ++*(int*)self->context;
}

/* Writes "<items> <selected> window|no window" to the file named by FAKE_PLUGIN_REPORT, or
 * "no host" when the host functions cannot be found; and the process's dumpable flag (0 or 1)
 * to the file named by FAKE_PLUGIN_DUMPABLE_REPORT. */
__attribute__((visibility("default"))) uint8_t execute_plugin2(void* hostModule,
                                                               uintptr_t hostWindow)
{
    const char* dumpablePath = getenv("FAKE_PLUGIN_DUMPABLE_REPORT");
    FILE* dumpable = dumpablePath ? fopen(dumpablePath, "w") : NULL;
    if (dumpable) {
        fprintf(dumpable, "%d", prctl(PR_GET_DUMPABLE));
        fclose(dumpable);
    }
    const char* reportPath = getenv("FAKE_PLUGIN_REPORT");
    FILE* report = reportPath ? fopen(reportPath, "w") : NULL;
    MvGetIDListFn getIds = hostModule ? (MvGetIDListFn)dlsym(hostModule, "_GetIDList") : NULL;
    MvGetSelItemsListFn getSelected =
        hostModule ? (MvGetSelItemsListFn)dlsym(hostModule, "_GetSelItemsList") : NULL;
    if (!getIds || !getSelected) {
        if (report)
            fputs("no host", report);
    } else {
        int items = 0;
        int selected = 0;
        MvItemList all = {sizeof(MvItemList), &items, countItem, NULL, NULL};
        MvItemList chosen = {sizeof(MvItemList), &selected, countItem, NULL, NULL};
        getIds(&all);
        getSelected(&chosen);
        if (report)
            fprintf(report, "%d %d %s", items, selected, hostWindow ? "window" : "no window");
    }
    if (report)
        fclose(report);
    return 1;
}
#endif
