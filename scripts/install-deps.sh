#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vornak needs, and only those missing.
# Usage: scripts/install-deps.sh [--packaging] [--with-gallery]
#   --packaging     also what building and checking the Debian package needs (scripts/package.sh)
#   --with-gallery  also ImageMagick, which tools/gallery.sh joins the screenshots with
# Runs apt-get (with sudo when not root) only when something is missing; quiet otherwise.
set -euo pipefail

# The headless game, its tests and its benchmarks.
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libssl-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The icon's PNG sizes are rendered from its SVG at build time.
  librsvg2-bin
  # The window front end (src/platform/sdl), part of every build.
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
)

for arg in "$@"; do
  case "$arg" in
    --with-window) ;; # still accepted; the window is always included
    --packaging)
      # dpkg-shlibdeps, and the checkers of the desktop entry and the software-centre description.
      PACKAGES+=(dpkg-dev desktop-file-utils appstream)
      ;;
    --with-gallery) PACKAGES+=(imagemagick) ;;
    -h | --help)
      sed -n '2,6s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
      exit 0
      ;;
    *)
      echo "install-deps: unknown option '$arg' (try --help)" >&2
      exit 2
      ;;
  esac
done

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: this needs a Debian or Ubuntu system (dpkg-query and apt-get)." >&2
  echo "install-deps: install these packages by other means: ${PACKAGES[*]}" >&2
  exit 1
fi

missing=()
for package in "${PACKAGES[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  if [[ "$status" != *"ok installed"* ]]; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "install-deps: missing packages: ${missing[*]}"
install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  echo "install-deps: not running as root, so apt-get runs through sudo (it may ask for your password)."
  as_root=(sudo)
else
  echo "install-deps: not root and sudo is not available. As root, run:" >&2
  echo "  apt-get update && DEBIAN_FRONTEND=noninteractive $install_line" >&2
  exit 1
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
# shellcheck disable=SC2086 # the package names are single words
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive $install_line
echo "install-deps: done."
