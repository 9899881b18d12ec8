#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt that are missing (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."
want=$(grep -v '^\s*#' packages.txt | awk 'NF{print $1}')
missing=()
for p in $want; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "== installing ${#missing[@]} packages: ${missing[*]}" >&2
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -q >&2
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}" >&2
