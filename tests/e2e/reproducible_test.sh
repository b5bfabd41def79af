#!/usr/bin/env bash
# The release files as a distribution checks them. Two clones of the last
# commit, in folders of different names and depths, run ./dist.sh at least a
# minute apart, the second in another time zone: the same SHA256SUMS. In the
# second clone, `./dist.sh deb` alone, before the whole run, makes the .deb
# the whole run makes; making one artefact again keeps dist/ and its
# SHA256SUMS whole while the sources are the same, and leaves the others out
# once the sources change. Wine is not needed: a stand-in for it that fails
# and leaves a mark is first on PATH throughout.
#
#   reproducible_test.sh SOURCE WORK [ARTEFACT...]
# SOURCE is the checkout whose last commit is cloned; WORK a folder for the
# clones, emptied first; ARTEFACTs are ./dist.sh's (all when none is named).
# Where two runs differ, diffoscope (when installed) tells how, in
# WORK/FILE.diffoscope.txt.
set -u

source=$1
work=$2
shift 2
artefacts=("$@")
source "$(dirname "$0")/checks.sh"

rm -rf "$work"
mkdir -p "$work/nowine"
one=$work/one/zembrola
two=$work/second/place/zembrola-again
for clone in "$one" "$two"; do
  git clone -q "$source" "$clone" || { fail "cloning $source" "git clone failed"; finish; }
done
for tool in wine wine64 wineserver wineboot; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/wine-ran"\nexit 1\n' "$tool" "$work" >"$work/nowine/$tool"
  chmod +x "$work/nowine/$tool"
done
export PATH=$work/nowine:$PATH

# dist CLONE LOG TZ ARGUMENTS...: ./dist.sh in CLONE, its output in LOG.
dist() {
  local clone=$1 log=$2 zone=$3
  shift 3
  if (cd "$clone" && TZ=$zone ./dist.sh "$@") >"$log" 2>&1; then
    return 0
  fi
  fail "./dist.sh $* in $clone" "$(tail -n 15 "$log")"
  return 1
}
sums() { cat "$1/dist/SHA256SUMS"; }
# The lines of SHA256SUMS ($2) that name an artefact's files.
declare -A pattern=([deb]='\.deb$' [windows]='-win64\.(exe|zip)$' [web]='-web\.zip$')
sumsof() { grep -E -e "${pattern[$1]}" <<<"$2"; }
# The file names in SHA256SUMS, and those in dist/ beside it.
listed() { awk '{ print $2 }' "$1/dist/SHA256SUMS" | sort; }
present() { ls "$1/dist" | grep -vx SHA256SUMS | sort; }

started=$(date +%s)
dist "$one" "$work/one.log" UTC "${artefacts[@]}" || finish
pass "./dist.sh ${artefacts[*]:-(all)} in $one: $(wc -l <"$one/dist/SHA256SUMS") files ($(($(date +%s) - started)) s)"

# The second clone's .deb alone first, on its own tree.
if [ ${#artefacts[@]} -eq 0 ] || [[ " ${artefacts[*]} " == *" deb "* ]]; then
  alone=$(date +%s)
  dist "$two" "$work/deb.log" UTC deb || finish
  alone=$(($(date +%s) - alone))
  if [ "$(present "$two")" = "$(listed "$two")" ] && [ "$(sums "$two")" = "$(sumsof deb "$(sums "$one")")" ]; then
    pass "./dist.sh deb alone, in another clone: the .deb alone, the same bytes as among all ($alone s)"
  else
    fail "./dist.sh deb alone makes the same .deb" "alone: $(sums "$two"); among all: $(sums "$one")"
  fi
fi

# A minute on from the first run's start, in a time zone 13 h 45 min from UTC.
while [ "$(date +%s)" -lt $((started + 60)) ]; do sleep 1; done
dist "$two" "$work/two.log" Pacific/Chatham "${artefacts[@]}" || finish
if [ "$(sums "$one")" = "$(sums "$two")" ]; then
  pass "a second clone elsewhere, a minute later, in another time zone: the same SHA256SUMS"
else
  fail "the same SHA256SUMS from two clones" "$(diff <(sums "$one") <(sums "$two") | grep '^[<>]')"
  while read -r _ file; do
    cmp -s "$one/dist/$file" "$two/dist/$file" && continue
    if command -v diffoscope >/dev/null; then
      timeout 600 diffoscope --text "$work/$file.diffoscope.txt" "$one/dist/$file" "$two/dist/$file" >/dev/null 2>&1
      echo "how $file differs ($work/$file.diffoscope.txt):"
      head -n 40 "$work/$file.diffoscope.txt"
    fi
  done <"$one/dist/SHA256SUMS"
fi
if (cd "$two/dist" && sha256sum -c --quiet SHA256SUMS) && [ "$(present "$two")" = "$(listed "$two")" ]; then
  pass "SHA256SUMS covers exactly the files in dist/, and they match it"
else
  fail "SHA256SUMS covers dist/" "listed: $(listed "$two" | tr '\n' ' '); present: $(present "$two" | tr '\n' ' ')"
fi

# One artefact made again: from the same sources the others stay, with the
# same checksums; from changed sources they are left out.
again=${artefacts[0]:-web}
before=$(sums "$two")
dist "$two" "$work/again.log" UTC "$again" || finish
if [ "$(sums "$two")" = "$before" ] && { [ "$(wc -l <<<"$before")" -eq 1 ] || grep -q 'kept from an earlier run' "$work/again.log"; }; then
  pass "./dist.sh $again again, same sources: dist/ and SHA256SUMS unchanged, the others said to be kept"
else
  fail "./dist.sh $again again keeps dist/ whole" "before: $before; after: $(sums "$two")"
fi
echo "a change not yet committed" >>"$two/README.md"
dist "$two" "$work/changed.log" UTC "$again" || finish
if [ "$(present "$two")" = "$(listed "$two")" ] &&
  [ "$(listed "$two")" = "$(sumsof "$again" "$before" | awk '{ print $2 }' | sort)" ] &&
  (cd "$two/dist" && sha256sum -c --quiet SHA256SUMS); then
  pass "./dist.sh $again after a change: dist/ holds only what the changed sources made ($(listed "$two" | tr '\n' ' '))"
else
  fail "./dist.sh $again after a change leaves out the others" "listed: $(listed "$two" | tr '\n' ' '); present: $(present "$two" | tr '\n' ' ')"
fi

if [ -e "$work/wine-ran" ]; then
  fail "no step runs wine" "$(head -n 5 "$work/wine-ran")"
else
  pass "no step runs wine"
fi
finish
