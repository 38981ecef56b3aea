#!/usr/bin/env bash
# kvremote carries the logic of core, scoring, board and the report engine with its writers and
# core's windows, never the pool manager's windows, its report windows or its editors. Reads the
# link line CMake wrote for it.
set -euo pipefail
build="$1"
if [ -f "$build/build.ninja" ]; then
    libs=$(awk '/^build src\/apps\/kvremote:/ {inside=1; next} inside && /^build / {exit} inside && /LINK_LIBRARIES =/ {print}' \
        "$build/build.ninja")
elif [ -f "$build/src/apps/CMakeFiles/kvremote.dir/link.txt" ]; then
    libs=$(cat "$build/src/apps/CMakeFiles/kvremote.dir/link.txt")
else
    echo "check_kvremote_links: no link line for kvremote in $build" >&2
    exit 1
fi
if [ -z "$libs" ]; then
    echo "check_kvremote_links: kvremote is not linked in $build" >&2
    exit 1
fi
status=0
for lib in kv_core kv_core_ui kv_scoring kv_board kv_reports kv_bracketpages kv_remote kv_remote_ui; do
    if ! grep -q "lib${lib}\.a" <<<"$libs"; then
        echo "check_kvremote_links: kvremote does not link $lib" >&2
        status=1
    fi
done
for lib in kv_shell kv_shell_ui kv_board_ui kv_scoring_ui kv_output_ui kv_reports_ui kv_setup kv_setup_ui \
    kv_reportoptions kv_reportoptions_ui kv_web kv_web_ui; do
    if grep -q "lib${lib}\.a" <<<"$libs"; then
        echo "check_kvremote_links: kvremote links $lib" >&2
        status=1
    fi
done
[ "$status" = 0 ] && echo "check_kvremote_links: ok"
exit "$status"
