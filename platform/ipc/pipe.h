// Named pipes "\\.\pipe\NAME" over Unix-domain sequenced-packet sockets.
//
// The socket of a pipe lies in the runtime folder (owner-only, see
// ko::RuntimeFolder), so only processes of the same user can connect. Names
// are compared without regard to ASCII case, as on Windows.
//
// Behaviour worth knowing:
//  - Messages keep their boundaries whatever their size; in message read
//    mode a read into a smaller buffer fails with ERROR_MORE_DATA and the
//    next reads return the rest of that message. In byte read mode reads
//    return the bytes as they come. Client handles start in byte read mode;
//    SetNamedPipeHandleState switches them.
//  - The instances of a pipe share one listening socket. A client that
//    connects while every instance is busy waits in the listen queue (its
//    CreateFile succeeds and its writes are kept) instead of getting
//    ERROR_PIPE_BUSY; ERROR_PIPE_BUSY comes only when that queue is full.
//    WaitNamedPipe therefore succeeds at once for any pipe that exists.
//  - ConnectNamedPipe returns FALSE with ERROR_PIPE_CONNECTED when a client
//    was already waiting, TRUE when one arrives during the call.
//  - DisconnectNamedPipe ends the client's connection; data the client has
//    not read yet is still delivered to it before it sees the end. So
//    FlushFileBuffers has nothing to wait for.
//  - A pipe name that another process serves cannot get instances here
//    (ERROR_ACCESS_DENIED); a socket left behind by a process that ended is
//    replaced.
//  - Blocking calls (ConnectNamedPipe, ReadFile) end with
//    ERROR_OPERATION_ABORTED when another thread closes the handle or calls
//    CancelSynchronousIo on the blocked thread; ReadFile ends with
//    ERROR_PIPE_NOT_CONNECTED when the server end is disconnected meanwhile.
//  - Overlapped I/O is not offered (FILE_FLAG_OVERLAPPED gives
//    ERROR_NOT_SUPPORTED).
// Client ends are opened with CreateFile on the pipe name.
#pragma once

#include "base/file.h"
#include "base/handle.h"
#include "base/wintypes.h"

#ifndef ERROR_SEM_TIMEOUT
#define ERROR_SEM_TIMEOUT 121L
#endif
#ifndef ERROR_OPERATION_ABORTED
#define ERROR_OPERATION_ABORTED 995L
#endif
#ifndef ERROR_NOT_FOUND
#define ERROR_NOT_FOUND 1168L
#endif

#define PIPE_ACCESS_INBOUND 0x00000001u
#define PIPE_ACCESS_OUTBOUND 0x00000002u
#define PIPE_ACCESS_DUPLEX 0x00000003u
#define FILE_FLAG_FIRST_PIPE_INSTANCE 0x00080000u

#define PIPE_TYPE_BYTE 0x00000000u
#define PIPE_TYPE_MESSAGE 0x00000004u
#define PIPE_READMODE_BYTE 0x00000000u
#define PIPE_READMODE_MESSAGE 0x00000002u
#define PIPE_WAIT 0x00000000u
#define PIPE_NOWAIT 0x00000001u
#define PIPE_ACCEPT_REMOTE_CLIENTS 0x00000000u
#define PIPE_REJECT_REMOTE_CLIENTS 0x00000008u
#define PIPE_UNLIMITED_INSTANCES 255

#define NMPWAIT_USE_DEFAULT_WAIT 0x00000000u
#define NMPWAIT_NOWAIT 0x00000001u
#define NMPWAIT_WAIT_FOREVER 0xFFFFFFFFu

#define PIPE_CLIENT_END 0x00000000u
#define PIPE_SERVER_END 0x00000001u

HANDLE CreateNamedPipeA(LPCSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD outBufferSize,
                        DWORD inBufferSize, DWORD defaultTimeOut, LPSECURITY_ATTRIBUTES security);
BOOL ConnectNamedPipe(HANDLE pipe, LPVOID overlapped);
BOOL DisconnectNamedPipe(HANDLE pipe);
BOOL WaitNamedPipeA(LPCSTR name, DWORD timeOut);
// `mode`: read mode and wait mode (PIPE_READMODE_*, PIPE_WAIT/PIPE_NOWAIT);
// collection count and time-out are accepted and not used.
BOOL SetNamedPipeHandleState(HANDLE pipe, LPDWORD mode, LPDWORD maxCollectionCount, LPDWORD collectDataTimeout);
// Looks without taking: the bytes of the next message (or of the byte
// stream), the bytes waiting in all, and what is left of the next message.
BOOL PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD size, LPDWORD read, LPDWORD totalAvailable,
                   LPDWORD leftThisMessage);
BOOL GetNamedPipeInfo(HANDLE pipe, LPDWORD flags, LPDWORD outBufferSize, LPDWORD inBufferSize,
                      LPDWORD maxInstances);
// Ends the pipe call (ConnectNamedPipe, ReadFile) that the thread is blocked
// in, with ERROR_OPERATION_ABORTED. FALSE with ERROR_NOT_FOUND when it is
// not blocked in one.
BOOL CancelSynchronousIo(HANDLE thread);

#define CreateNamedPipe CreateNamedPipeA
#define WaitNamedPipe WaitNamedPipeA
