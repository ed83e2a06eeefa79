"""Shared plumbing for the media generators.

Every generated file is a Job: an output path, a recipe key (everything the
output depends on, as text: the recipe itself, input file hashes, tool
options) and an action that writes the output. A job runs only when its
output is missing or its recipe key changed since the last run, so editing
one recipe regenerates only what it affects. Independent jobs run in
parallel.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import threading
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

# One record per generator (named after the running script), so generators
# running side by side never overwrite each other's records.
STAMP_FILE = f".recipes-{Path(sys.argv[0]).stem}.json"
_stamp_lock = threading.Lock()


@dataclass
class Job:
    output: Path
    recipe: str
    action: Callable[[Path], None]  # writes the given temporary path


def file_digest(path: Path) -> str:
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def recipe_key(*parts: object) -> str:
    text = json.dumps([str(p) for p in parts], sort_keys=True)
    return hashlib.sha256(text.encode()).hexdigest()


def run(cmd: list[str], **kwargs) -> subprocess.CompletedProcess:
    """Runs a tool; a failure stops the generation with the tool's own words."""
    result = subprocess.run(cmd, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {result.stderr.strip() or result.stdout.strip()}")
    return result


def run_jobs(out_dir: Path, jobs: list[Job], workers: int) -> int:
    """Runs the jobs whose outputs are stale; returns how many ran."""
    stamp_path = out_dir / STAMP_FILE
    with _stamp_lock:
        stamps = json.loads(stamp_path.read_text()) if stamp_path.exists() else {}
    stale = [j for j in jobs
             if not j.output.exists() or stamps.get(str(j.output.relative_to(out_dir))) != recipe_key(j.recipe)]

    def build(job: Job) -> Job:
        job.output.parent.mkdir(parents=True, exist_ok=True)
        fd, temp = tempfile.mkstemp(dir=job.output.parent, prefix=".tmp-", suffix=job.output.suffix)
        os.close(fd)
        try:
            job.action(Path(temp))
            os.chmod(temp, 0o644)  # mkstemp makes it private; media is for everyone
            os.replace(temp, job.output)
        finally:
            if os.path.exists(temp):
                os.unlink(temp)
        return job

    failures = []
    built = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, workers)) as pool:
        for future in concurrent.futures.as_completed([pool.submit(build, j) for j in stale]):
            try:
                job = future.result()
                built[str(job.output.relative_to(out_dir))] = recipe_key(job.recipe)
            except Exception as error:  # noqa: BLE001 - reported below, all at once
                failures.append(str(error))
    # Merge into the record as it is now: another batch of this generator
    # may have written it meanwhile.
    with _stamp_lock:
        stamps = json.loads(stamp_path.read_text()) if stamp_path.exists() else {}
        stamps.update(built)
        write_json(stamp_path, stamps)
    if failures:
        for failure in failures:
            print(f"media: {failure}", file=sys.stderr)
        raise SystemExit(1)
    return len(stale)


def write_json(path: Path, data: object) -> None:
    """Writes JSON atomically, and only when the content changed (keeps build timestamps still)."""
    text = json.dumps(data, indent=1, sort_keys=True) + "\n"
    if path.exists() and path.read_text() == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    temp = path.with_name(f".tmp-{path.name}")
    temp.write_text(text)
    os.replace(temp, path)


def standard_arguments(description: str) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", type=Path, required=True, help="the media folder to write into")
    parser.add_argument("--emoji", type=Path, help="the fluentui-emoji package folder (icons/modern inside)")
    parser.add_argument("--font-dir", type=Path, default=Path("/usr/share/fonts/truetype"),
                        help="where Debian's font packages put their files")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    args.out = args.out.resolve()
    return args
