#!/usr/bin/env bash
# ./run.sh as a person starts it, twice at once, under sh: each run starts
# again under bash, one build waits for the other with a line that says so,
# and both then start the program. A copy of the script and the tools it
# sources runs in a scratch folder, with stand-ins for cmake (which notes
# when each step begins and ends), for dpkg-query (every package present)
# and for the program.
#
#   runscript_test.sh SOURCE_DIR
set -u
source "$(dirname "$0")/checks.sh"

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/repo
mkdir -p "$copy/tools" "$copy/build/run/app" "$work/bin"
cp "$source_dir/run.sh" "$copy/"
cp "$source_dir/tools/tree.sh" "$source_dir/tools/ensure-packages.sh" "$copy/tools/"

cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
echo "begin $RUN $*" >>"$STEPS"
# Each step lasts until one run has said that it waits for the other (20 s
# at most), so the two runs overlap however slow the machine is.
n=0
while ! grep -qs "waiting for another build" "$LOGS/first" "$LOGS/second" && [ "$n" -lt 200 ]; do
  sleep 0.1
  n=$((n + 1))
done
echo "end $RUN $*" >>"$STEPS"
EOF
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
# Every package installed, as the status query (architecture, status) reads it.
printf 'all install ok installed\n'
EOF
cat >"$copy/build/run/app/zembrola" <<'EOF'
#!/bin/sh
echo "the program starts"
EOF
chmod +x "$work/bin/cmake" "$work/bin/dpkg-query" "$copy/build/run/app/zembrola"

export STEPS=$work/steps LOGS=$work
: >"$STEPS"
RUN=first PATH=$work/bin:$PATH sh "$copy/run.sh" >"$work/first" 2>&1 &
first=$!
RUN=second PATH=$work/bin:$PATH sh "$copy/run.sh" >"$work/second" 2>&1 &
second=$!
wait "$first"
status1=$?
wait "$second"
status2=$?

if [ "$status1" -eq 0 ] && [ "$status2" -eq 0 ] &&
  grep -qx 'the program starts' "$work/first" && grep -qx 'the program starts' "$work/second"; then
  pass "sh run.sh, twice: both build and start the program"
else
  fail "sh run.sh, twice: both build and start the program" \
    "status $status1 and $status2; first: $(head -c 300 "$work/first"); second: $(head -c 300 "$work/second")"
fi

# Which of the two reaches the lock first is up to the machine: the other
# one says that it waits, and its steps come last.
waiting="waiting for another build of build/run to finish"
said=$(grep -lxF "$waiting" "$work/first" "$work/second" | xargs -r -n 1 basename | tr '\n' ' ')
if [ "$said" = "first " ] || [ "$said" = "second " ]; then
  pass "one run says it waits for the other ($waiting)"
else
  fail "one run says it waits for the other" "said by: ${said:-neither}"
fi

# Each run configures and builds, one step after the other: all four steps
# of one run end before any of the other's begins.
if [ "$(wc -l <"$STEPS")" -eq 8 ] && [ "$(awk '{ print $2 }' "$STEPS" | uniq | wc -l)" -eq 2 ] &&
  [ "$(tail -n 1 "$STEPS" | cut -d' ' -f2)" = "${said% }" ]; then
  pass "the builds take turns: the one that waited builds after the other"
else
  fail "the builds take turns" "steps: $(tr '\n' ';' <"$STEPS")"
fi
finish
