#!/usr/bin/env bash
# Builds the Debian package vornak_<version>_<arch>.deb with CPack, from an optimised build without
# tests in build-package/; its dependencies come from dpkg-shlibdeps.
# Usage: scripts/package.sh     (prints the package's path on its last line)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build-package"

for arg in "$@"; do
  case "$arg" in
    -h | --help)
      sed -n '2,4s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
      exit 0
      ;;
    *)
      echo "package.sh: unknown option '$arg' (try --help)" >&2
      exit 2
      ;;
  esac
done

bash "$root/scripts/install-deps.sh" --packaging

# The package installs under /usr; the program finds its data in /usr/share/vornak from /usr/bin.
# The same optimisation as build/ (-O2; GCC 12 warns falsely about string copies at -O3); CPack
# strips the debug information.
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DVORNAK_BUILD_TESTS=OFF -DVORNAK_BUILD_BENCH=OFF
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)"
(cd "$build_dir" && cpack -G DEB)

version="$(sed -n 's/^project(vornak VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
package="$build_dir/vornak_${version}_$(dpkg --print-architecture).deb"
[[ -f "$package" ]] || { echo "package.sh: CPack did not write $package" >&2; exit 1; }
dpkg-deb --info "$package" | sed -n '/Package:/,$p'
echo "$package"
