#!/usr/bin/env bash
# The shipped Windows binaries start on Windows XP SP3: they import only from
# DLLs XP has, and none of the functions that came with later Windows.
# Usage: windows_imports_test.sh BINARY...
set -euo pipefail
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
allowed_dlls="KERNEL32.dll msvcrt.dll USER32.dll ADVAPI32.dll WS2_32.dll MSWSOCK.dll SHELL32.dll"
# Functions of KERNEL32 that Windows XP does not have (Vista and later).
later_functions="GetTickCount64
InitializeSRWLock AcquireSRWLockExclusive AcquireSRWLockShared ReleaseSRWLockExclusive ReleaseSRWLockShared
TryAcquireSRWLockExclusive TryAcquireSRWLockShared
InitializeConditionVariable SleepConditionVariableCS SleepConditionVariableSRW WakeConditionVariable
WakeAllConditionVariable
InitOnceInitialize InitOnceExecuteOnce InitOnceBeginInitialize InitOnceComplete
GetSystemTimePreciseAsFileTime
FlsAlloc FlsFree FlsGetValue FlsSetValue
InitializeCriticalSectionEx CreateEventExA CreateEventExW CreateMutexExA CreateMutexExW CreateSemaphoreExW
GetFileInformationByHandleEx SetFileInformationByHandle GetFinalPathNameByHandleA GetFinalPathNameByHandleW
CreateSymbolicLinkA CreateSymbolicLinkW QueryFullProcessImageNameA QueryFullProcessImageNameW
GetCurrentProcessorNumber CancelIoEx SetThreadStackGuarantee
GetLocaleInfoEx LCMapStringEx CompareStringEx GetUserDefaultLocaleName
inet_pton inet_ntop InetPtonW InetNtopW WSAPoll GetAddrInfoExW GetAddrInfoExA FreeAddrInfoExW"
failed=0
for binary in "$@"; do
  imports=$("$objdump" -p "$binary")
  while read -r dll; do
    case " $allowed_dlls " in
      *" $dll "*) ;;
      *) echo "$binary imports from $dll, which Windows XP lacks"; failed=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$imports")
  for function in $later_functions; do
    if grep -Eq "^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+$function\$" <<<"$imports"; then
      echo "$binary imports $function, which Windows XP lacks"
      failed=1
    fi
  done
done
[ "$failed" = 0 ] && echo "XP imports only: $*"
exit "$failed"
