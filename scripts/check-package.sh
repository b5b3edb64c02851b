#!/usr/bin/env bash
# Installs the Debian package as a player would, checks what it installed, runs the installed game
# headless, and removes the package again. Needs root (CI's clean machine runs it as root).
# Usage: scripts/check-package.sh PACKAGE.deb
set -euo pipefail

(($# == 1)) || { sed -n '4s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2; exit 2; }
package="$(realpath "$1")"
[[ -f "$package" ]] || { echo "check-package: no such file: $1" >&2; exit 2; }
((EUID == 0)) || { echo "check-package: installing a package needs root" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" --packaging

fail() {
  echo "check-package: $*" >&2
  exit 1
}
work="$(mktemp -d "${TMPDIR:-/tmp}/vornak-package.XXXXXX")"
installed=0
cleanup() {
  if ((installed)); then DEBIAN_FRONTEND=noninteractive apt-get remove -y vornak >/dev/null || true; fi
  rm -rf -- "$work"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package"
installed=1

for file in /usr/bin/vornak /usr/share/vornak/lang /usr/share/applications/vornak.desktop \
  /usr/share/icons/hicolor/scalable/apps/vornak.svg /usr/share/icons/hicolor/128x128/apps/vornak.png \
  /usr/share/icons/hicolor/256x256/apps/vornak.png /usr/share/metainfo/vornak.metainfo.xml \
  /usr/share/man/man6/vornak.6; do
  [[ -e "$file" ]] || fail "the package did not install $file"
done
desktop-file-validate /usr/share/applications/vornak.desktop
appstreamcli validate --no-net /usr/share/metainfo/vornak.metainfo.xml

# The installed program, from anywhere, without any hint where its data is.
cd "$work"
unset VORNAK_DATA_DIR
version="$(vornak --version)"
echo "$version"
[[ "$version" == "vornak $(dpkg-deb -f "$package" Version)" ]] || fail "unexpected version line '$version'"
cat >start.vks <<'SCRIPT'
wait 3.5
tap TOSPopup/Panel/Accept
tap StartMenuGUI/Menu/Shaman
page
stats
quit
SCRIPT
output="$(vornak --headless --save-dir "$work/save" --seed 1 --clock "2026-05-01 09:00:00" --script start.vks)"
echo "$output"
grep -qx 'shaman' <<<"$output" || fail "the installed game did not reach the shaman page"
grep -q '"energy":500' <<<"$output" || fail "the installed game did not start a new player"

# The save travels: exported from this folder, imported into an empty one.
vornak --save-dir "$work/save" --export "$work/moved.vornak"
vornak --save-dir "$work/other" --import "$work/moved.vornak"
printf 'stats\nquit\n' >stats.vks
moved="$(vornak --headless --save-dir "$work/other" --seed 1 --clock "2026-05-01 09:00:10" --script stats.vks)"
grep -q '"energy":500' <<<"$moved" || fail "the imported save lost the player's energy: $moved"

DEBIAN_FRONTEND=noninteractive apt-get remove -y vornak
installed=0
for file in /usr/bin/vornak /usr/share/vornak /usr/share/applications/vornak.desktop; do
  [[ ! -e "$file" ]] || fail "removing the package left $file behind"
done
echo "check-package: $(basename "$package") installs, validates, runs and uninstalls cleanly"
