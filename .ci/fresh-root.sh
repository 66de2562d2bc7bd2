#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the README's test command in a fresh, minimal root of another Debian release, made here
# with debootstrap from Debian's package registry, on a clean clone of this repository's HEAD;
# with --arm64, then also the arm64 cross build and its tests under qemu-user (.ci/arm64.sh),
# which adds the arm64 architecture to that root's dpkg; then removes the root again, whatever
# happened inside.
#
# Usage: .ci/fresh-root.sh RELEASE [--arm64]    (RELEASE: a Debian code name, such as trixie)
#
# The root's packages are installed with the machine's network (scripts/install-deps.sh test);
# the tests then run without it, as they need none. Each step inside runs in namespaces of its
# own (mounts, process ids, network, System V IPC): the root's /proc, /sys and /dev are mounted
# only there, and when the step ends the kernel ends every process it left and drops every mount,
# even when a test fails or this script is killed. SPECTRUM_ROOT_STAGES sets what test.sh runs
# there (default: "default", the optimised build and every test of it).
set -euo pipefail
cd "$(dirname "$0")/.."

release="${1:?usage: $0 RELEASE [--arm64]}"
arm64=no
case "${2:-}" in
"") ;;
--arm64) arm64=yes ;;
*)
    echo "usage: $0 RELEASE [--arm64]" >&2
    exit 2
    ;;
esac
stages="${SPECTRUM_ROOT_STAGES:-default}"
mirror=http://deb.debian.org/debian
root=$(mktemp -d "/var/tmp/spectrum-$release.XXXXXX")

# The namespaces end everything; this is for a root left half made, and says so if anything of
# it outlived its step.
remove_root() {
    local proc pid
    for proc in /proc/[0-9]*; do
        if [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ]; then
            pid=${proc#/proc/}
            echo "fresh root: process $pid outlived its step; killed" >&2
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        echo "fresh root: mounts outlived their step; unmounted" >&2
        findmnt -rn -o TARGET | grep "^$root/" | sort -r | xargs -r -n1 umount -l
    fi
    rm -rf --one-file-system "$root"
}
trap remove_root EXIT

# Runs a command in the root as root, in namespaces of its own; "offline" also gives it a network
# of its own with nothing but loopback.
in_root() {
    local network=()
    if [ "$1" = offline ]; then
        network=(--net)
    fi
    unshare --mount --pid --ipc --uts "${network[@]}" --fork --kill-child --propagation private \
        bash -euo pipefail -c '
            mode=$1
            root=$2
            shift 2
            if [ "$mode" = offline ]; then
                ip link set lo up
            fi
            mount -t proc proc "$root/proc"
            mount -t sysfs sysfs "$root/sys"
            mount --bind /dev "$root/dev"
            mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
            mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
            mount -t tmpfs tmpfs "$root/dev/shm"
            mount -t tmpfs tmpfs "$root/run"
            exec chroot "$root" env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
                PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
        ' bash "$1" "$root" "${@:2}"
}

started=$SECONDS
debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 \
    || { tail -n 40 "$root.debootstrap.log"; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The root is thrown away afterwards: dpkg need not sync each file it unpacks.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
git clone -q --no-hardlinks . "$root/root/spectrum-analysis"
echo "fresh root: $release made in $((SECONDS - started)) s"

in_root online bash /root/spectrum-analysis/scripts/install-deps.sh test
echo "fresh root: packages installed after $((SECONDS - started)) s"

in_root offline env CI=true SPECTRUM_TEST_STAGES="$stages" \
    bash /root/spectrum-analysis/scripts/test.sh
echo "fresh root: $release passed in $((SECONDS - started)) s"

if [ "$arm64" = yes ]; then
    in_root online bash /root/spectrum-analysis/scripts/install-deps.sh arm64
    echo "fresh root: arm64 packages installed after $((SECONDS - started)) s"
    in_root offline env CI=true bash /root/spectrum-analysis/.ci/arm64.sh
    echo "fresh root: arm64 on $release passed in $((SECONDS - started)) s"
fi
