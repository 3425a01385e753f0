#!/bin/sh
# Runs the driver with its standard error in a file named to it by ST_CALL_TRACE. Wine
# writes a program's trace to the standard error it was started with, and a program the
# driver starts shares the driver's, whatever handles it is given: so a copy started with
# a call trace writes its trace there. What else reached standard error is shown after.
#   with_call_trace.sh command...
trace=$(mktemp /tmp/st-calls.XXXXXX) || exit 1
trap 'rm -f "$trace"' EXIT
ST_CALL_TRACE="Z:$trace" "$@" 2>"$trace"
status=$?
grep -av '^[0-9a-f]*:\(Call \|Ret \|Starting thread\|trace:relay:\)' "$trace" >&2
exit $status
