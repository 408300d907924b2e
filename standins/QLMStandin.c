/* Stand-in packet-filter driver: test equipment that answers the firewall program's
 * device control codes on \\.\QLMTrans the way the program expects, filters nothing,
 * and records what it was told so a test can read it back (StandinRecord.h).
 *
 * Wine sends IRP_MJ_CLOSE but never IRP_MJ_CLEANUP, so everything held for a file
 * object (its views in the caller's process) is released on close. */
#include <ntifs.h>

#include "StandinRecord.h"

/* The low two bits of these codes are 0, which means buffered transfer: input and output share the
   request's system buffer, and the handlers never touch a caller's pointer directly. */
#define FILTER_HANDSHAKE     0x804D2184u
#define FILTER_MAP_SHARED    0x804D218Cu
#define FILTER_UNMAP_SHARED  0x804D2188u
#define FILTER_SET_FILTERING 0x804D2154u

#define HANDSHAKE_VALUE  8u
#define MAP_SHARED_VALUE 1u
#define MAP_OUTPUT_SIZE  8u
/* Shared by all file objects together; once the table is full, a map request fails with
   STATUS_INSUFFICIENT_RESOURCES. */
#define MAX_MAPPINGS     32

/* One view of the shared section mapped into a caller through a file object. */
typedef struct CallerMapping {
    /* NULL marks a free entry, so this has to be set for as long as the view exists. */
    PFILE_OBJECT owner;
    /* A handle of the driver's own, held until ReleaseMapping, so that the view can be unmapped
       later from whatever process is then current. */
    HANDLE process;
    PVOID address;
} CallerMapping;

static PDEVICE_OBJECT g_device;
static HANDLE g_section;
static volatile USHORT* g_ownView; /* the driver's view of DriverSharedState */
/* Guards g_record and g_mappings. The dispatch routines take it around their work, and the helpers
   below expect it to be held already; DriverEntry needs no lock because no device exists yet. */
static KMUTEX g_lock;
static StandinDriverRecord g_record;
static CallerMapping g_mappings[MAX_MAPPINGS];

static UNICODE_STRING DeviceName(void)
{
    UNICODE_STRING name;
    /* The string structure points at the literal, which has static storage, so returning it by
       value leaves no dangling buffer. */
    RtlInitUnicodeString(&name, L"\\Device\\QLMTrans");
    return name;
}

static UNICODE_STRING DosName(void)
{
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, L"\\DosDevices\\QLMTrans");
    return name;
}

static void LockRecord(void)
{
    KeWaitForSingleObject(&g_lock, Executive, KernelMode, FALSE, NULL);
}

static void UnlockRecord(void)
{
    KeReleaseMutex(&g_lock, FALSE);
}

static void ResetRecord(void)
{
    ULONG open = g_record.openHandles;
    ULONG active = g_record.activeMappings;
    ULONG refusing = g_record.refusingOpens;
    RtlZeroMemory(&g_record, sizeof(g_record));
    /* What is open, mapped or refused stays so; only the history is forgotten. */
    g_record.openHandles = open;
    g_record.activeMappings = active;
    g_record.refusingOpens = refusing;
    /* Zero would not do as the initial value, because 0 is a setting that SetFiltering accepts. */
    g_record.lastFiltering = STANDIN_FILTERING_NEVER_SET;
    /* These words lie in the shared section, so callers with a mapped view see them cleared too.
       The driver's own view must exist before this runs. */
    g_ownView[0] = 0;
    g_ownView[1] = 0;
}

static NTSTATUS CreateSharedSection(void)
{
    LARGE_INTEGER size;
    SIZE_T viewSize = 0;
    PVOID view = NULL;
    NTSTATUS status;

    size.QuadPart = PAGE_SIZE;
    status = ZwCreateSection(&g_section, SECTION_ALL_ACCESS, NULL, &size, PAGE_READWRITE,
                             SEC_COMMIT, NULL);
    if (!NT_SUCCESS(status))
        return status;
    /* A view size of 0 maps the section to its end, here one page. */
    status = ZwMapViewOfSection(g_section, NtCurrentProcess(), &view, 0, 0, NULL, &viewSize,
                                ViewUnmap, 0, PAGE_READWRITE);
    if (!NT_SUCCESS(status)) {
        ZwClose(g_section);
        g_section = NULL;
        return status;
    }
    g_ownView = (volatile USHORT*)view;
    return STATUS_SUCCESS;
}

static CallerMapping* FreeMappingEntry(void)
{
    int i;
    for (i = 0; i < MAX_MAPPINGS; ++i)
        if (g_mappings[i].owner == NULL)
            return &g_mappings[i];
    return NULL;
}

static void ReleaseMapping(CallerMapping* mapping)
{
    /* The caller may have ended already; then its views are gone with it. */
    ZwUnmapViewOfSection(mapping->process, mapping->address);
    ZwClose(mapping->process);
    /* Zeroing the owner returns the entry to the free ones, so it comes after the address and
       handle have been used. */
    RtlZeroMemory(mapping, sizeof(*mapping));
    --g_record.activeMappings;
}

static NTSTATUS MapIntoCaller(PFILE_OBJECT owner, PVOID* address)
{
    CallerMapping* entry = FreeMappingEntry();
    OBJECT_ATTRIBUTES attributes;
    CLIENT_ID client;
    HANDLE process;
    SIZE_T viewSize = 0;
    PVOID base = NULL;
    NTSTATUS status;

    /* Checked before anything is opened or mapped, so a full table leaves nothing to undo. */
    if (entry == NULL)
        return STATUS_INSUFFICIENT_RESOURCES;
    /* During a request Wine reports the caller as the current process. */
    client.UniqueProcess = PsGetCurrentProcessId();
    client.UniqueThread = NULL;
    InitializeObjectAttributes(&attributes, NULL, OBJ_KERNEL_HANDLE, NULL, NULL);
    status = ZwOpenProcess(&process, PROCESS_ALL_ACCESS, &attributes, &client);
    if (!NT_SUCCESS(status))
        return status;
    status = ZwMapViewOfSection(g_section, process, &base, 0, 0, NULL, &viewSize, ViewUnmap, 0,
                                PAGE_READWRITE);
    if (!NT_SUCCESS(status)) {
        ZwClose(process);
        return status;
    }
    /* Filled in after the last step that can fail, so the table never lists a view that was not
       mapped. The entry now owns the process handle. */
    entry->owner = owner;
    entry->process = process;
    entry->address = base;
    ++g_record.activeMappings;
    *address = base;
    return STATUS_SUCCESS;
}

/* The program sends the block's address with input length 0, so a buffered request
 * carries no data: release this file object's views, or the one named when an
 * address does come along. */
static void UnmapForCaller(PFILE_OBJECT owner, const ULONG* named)
{
    int i;
    for (i = 0; i < MAX_MAPPINGS; ++i) {
        CallerMapping* mapping = &g_mappings[i];
        if (mapping->owner != owner)
            continue;
        /* Compared as 32 bits because that is the form in which MapShared reported the address.
           With no address given, all views of this file object go. */
        if (named != NULL && (ULONG)(ULONG_PTR)mapping->address != *named)
            continue;
        ReleaseMapping(mapping);
    }
}

static NTSTATUS ReadInputWord(PIRP irp, ULONG inputLength, ULONG* value)
{
    if (inputLength < sizeof(ULONG) || irp->AssociatedIrp.SystemBuffer == NULL)
        return STATUS_INVALID_PARAMETER;
    *value = *(const ULONG*)irp->AssociatedIrp.SystemBuffer;
    return STATUS_SUCCESS;
}

static NTSTATUS Handshake(PIRP irp, ULONG inputLength)
{
    ULONG value = 0;
    if (!NT_SUCCESS(ReadInputWord(irp, inputLength, &value)) || value != HANDSHAKE_VALUE)
        return STATUS_INVALID_PARAMETER;
    ++g_record.handshakeCount;
    return STATUS_SUCCESS;
}

static NTSTATUS MapShared(PIRP irp, PFILE_OBJECT owner, ULONG inputLength, ULONG outputLength)
{
    ULONG value = 0;
    PVOID address = NULL;
    ULONG* output;
    NTSTATUS status;

    /* Everything is checked before mapping, so a bad request leaves no view behind. The output
       needs room for two 32-bit words, 8 bytes. */
    if (!NT_SUCCESS(ReadInputWord(irp, inputLength, &value)) || value != MAP_SHARED_VALUE
        || outputLength < MAP_OUTPUT_SIZE)
        return STATUS_INVALID_PARAMETER;
    status = MapIntoCaller(owner, &address);
    if (!NT_SUCCESS(status))
        return status;
    /* The same buffer brought the input word, which has been read by now and may be overwritten. */
    output = (ULONG*)irp->AssociatedIrp.SystemBuffer;
    output[0] = (ULONG)(ULONG_PTR)address;
    output[1] = 0;
    /* Tells the system how many bytes to copy back; left at 0, the caller would not receive the
       address. */
    irp->IoStatus.Information = MAP_OUTPUT_SIZE;
    ++g_record.mapCount;
    return STATUS_SUCCESS;
}

static NTSTATUS UnmapShared(PIRP irp, PFILE_OBJECT owner, ULONG inputLength)
{
    ULONG named = 0;
    /* A missing address is no error here but means "all of this file object's views". An address
       that matches none releases nothing and still counts as an unmap. */
    BOOLEAN hasAddress = NT_SUCCESS(ReadInputWord(irp, inputLength, &named));
    UnmapForCaller(owner, hasAddress ? &named : NULL);
    ++g_record.unmapCount;
    return STATUS_SUCCESS;
}

static NTSTATUS SetFiltering(PIRP irp, ULONG inputLength)
{
    ULONG value = 0;
    if (!NT_SUCCESS(ReadInputWord(irp, inputLength, &value)) || value > 1)
        return STATUS_INVALID_PARAMETER;
    g_record.lastFiltering = value;
    ++g_record.filteringSwitches;
    return STATUS_SUCCESS;
}

static NTSTATUS QueryRecord(PIRP irp, ULONG outputLength)
{
    if (outputLength < sizeof(StandinDriverRecord) || irp->AssociatedIrp.SystemBuffer == NULL)
        return STATUS_BUFFER_TOO_SMALL;
    /* The shared words can change without a request to the driver, so they are sampled at the
       moment of the query. */
    g_record.sharedWord0 = g_ownView[0];
    g_record.sharedWord1 = g_ownView[1];
    RtlCopyMemory(irp->AssociatedIrp.SystemBuffer, &g_record, sizeof(g_record));
    irp->IoStatus.Information = sizeof(g_record);
    return STATUS_SUCCESS;
}

/* Wine opens a device file without waiting for the answer to IRP_MJ_CREATE, so
 * refusing there does not reach the caller: the DOS name goes away instead, which is
 * also what a program sees when the driver is missing. */
static NTSTATUS SetRefusingOpens(ULONG refuse)
{
    UNICODE_STRING deviceName = DeviceName();
    UNICODE_STRING dosName = DosName();
    NTSTATUS status = STATUS_SUCCESS;

    /* Deleting a link that is gone or creating one that exists would fail, so repeating the
       present setting succeeds without doing anything. */
    if (refuse == g_record.refusingOpens)
        return STATUS_SUCCESS;
    if (refuse)
        status = IoDeleteSymbolicLink(&dosName);
    else
        status = IoCreateSymbolicLink(&dosName, &deviceName);
    /* The flag follows the link's real condition, not the wish: DriverUnload uses it to decide
       whether there is a link to delete. */
    if (NT_SUCCESS(status))
        g_record.refusingOpens = refuse;
    return status;
}

static NTSTATUS RefuseOpens(PIRP irp, ULONG inputLength)
{
    ULONG value = 0;
    if (!NT_SUCCESS(ReadInputWord(irp, inputLength, &value)) || value > 1)
        return STATUS_INVALID_PARAMETER;
    return SetRefusingOpens(value);
}

static NTSTATUS ResetForTest(void)
{
    /* Comes before the reset because ResetRecord keeps the refusing flag as it finds it. The
       record is cleared even when restoring the name fails, and that failure is what the caller
       gets. */
    NTSTATUS status = SetRefusingOpens(0);
    ResetRecord();
    return status;
}

static NTSTATUS Control(PIRP irp, PIO_STACK_LOCATION stack)
{
    ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
    ULONG inputLength = stack->Parameters.DeviceIoControl.InputBufferLength;
    ULONG outputLength = stack->Parameters.DeviceIoControl.OutputBufferLength;
    NTSTATUS status;

    switch (code) {
    case FILTER_HANDSHAKE:     status = Handshake(irp, inputLength); break;
    case FILTER_MAP_SHARED:    status = MapShared(irp, stack->FileObject, inputLength, outputLength); break;
    case FILTER_UNMAP_SHARED:  status = UnmapShared(irp, stack->FileObject, inputLength); break;
    case FILTER_SET_FILTERING: status = SetFiltering(irp, inputLength); break;
    /* The test's own codes return directly, so a malformed one does not add to badRequests. An
       unknown code is not counted either. */
    case STANDIN_QUERY_RECORD: return QueryRecord(irp, outputLength);
    case STANDIN_REFUSE_OPENS: return RefuseOpens(irp, inputLength);
    case STANDIN_RESET_RECORD: return ResetForTest();
    default:                   return STATUS_INVALID_DEVICE_REQUEST;
    }
    if (status == STATUS_INVALID_PARAMETER)
        ++g_record.badRequests;
    return status;
}

static NTSTATUS Complete(PIRP irp, NTSTATUS status)
{
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    /* Returns the local copy because the request may be gone once IoCompleteRequest has been
       called. */
    return status;
}

static NTSTATUS NTAPI DispatchCreate(PDEVICE_OBJECT device, PIRP irp)
{
    (void)device;
    irp->IoStatus.Information = 0;
    LockRecord();
    ++g_record.openHandles;
    UnlockRecord();
    return Complete(irp, STATUS_SUCCESS);
}

static NTSTATUS NTAPI DispatchClose(PDEVICE_OBJECT device, PIRP irp)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    (void)device;
    irp->IoStatus.Information = 0;
    LockRecord();
    /* Views the caller never unmapped are released here, while the file object still identifies
       them. A later file object at the same address would otherwise inherit them. */
    UnmapForCaller(stack->FileObject, NULL);
    if (g_record.openHandles > 0)
        --g_record.openHandles;
    UnlockRecord();
    return Complete(irp, STATUS_SUCCESS);
}

static NTSTATUS NTAPI DispatchNothing(PDEVICE_OBJECT device, PIRP irp)
{
    (void)device;
    irp->IoStatus.Information = 0;
    return Complete(irp, STATUS_SUCCESS);
}

static NTSTATUS NTAPI DispatchControl(PDEVICE_OBJECT device, PIRP irp)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    NTSTATUS status;
    (void)device;
    /* Cleared first so that handlers without output, and failing ones, report no bytes; MapShared
       and QueryRecord set it when they succeed. */
    irp->IoStatus.Information = 0;
    LockRecord();
    status = Control(irp, stack);
    UnlockRecord();
    return Complete(irp, status);
}

static void NTAPI DriverUnload(PDRIVER_OBJECT driver)
{
    UNICODE_STRING dosName = DosName();
    int i;
    (void)driver;
    /* Callers' views go first, then the name and the device, and last the driver's own view and
       the section behind them all. */
    for (i = 0; i < MAX_MAPPINGS; ++i)
        if (g_mappings[i].owner != NULL)
            ReleaseMapping(&g_mappings[i]);
    if (!g_record.refusingOpens)
        IoDeleteSymbolicLink(&dosName);
    IoDeleteDevice(g_device);
    ZwUnmapViewOfSection(NtCurrentProcess(), (PVOID)g_ownView);
    ZwClose(g_section);
}

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath)
{
    UNICODE_STRING deviceName = DeviceName();
    UNICODE_STRING dosName = DosName();
    NTSTATUS status;
    (void)registryPath;

    KeInitializeMutex(&g_lock, 0);
    status = CreateSharedSection();
    if (!NT_SUCCESS(status))
        return status;
    /* Needs the view from CreateSharedSection, and precedes the device so that the first request
       finds a prepared record. */
    ResetRecord();

    status = IoCreateDevice(driver, 0, &deviceName, FILE_DEVICE_UNKNOWN, 0, FALSE, &g_device);
    if (NT_SUCCESS(status)) {
        status = IoCreateSymbolicLink(&dosName, &deviceName);
        if (!NT_SUCCESS(status))
            IoDeleteDevice(g_device);
    }
    /* Reached when either the device or its name could not be made. The device has been deleted by
       then where it existed, leaving the view and the section to undo. */
    if (!NT_SUCCESS(status)) {
        ZwUnmapViewOfSection(NtCurrentProcess(), (PVOID)g_ownView);
        ZwClose(g_section);
        return status;
    }

    driver->MajorFunction[IRP_MJ_CREATE] = DispatchCreate;
    driver->MajorFunction[IRP_MJ_CLOSE] = DispatchClose;
    driver->MajorFunction[IRP_MJ_CLEANUP] = DispatchNothing;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchControl;
    driver->DriverUnload = DriverUnload;
    return STATUS_SUCCESS;
}
