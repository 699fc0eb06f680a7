// A small module.
import { readFile } from "fs";
export class Store extends Map {
	constructor() { super(); this.count = 0; }
	async load(name) {
		const text = await readFile(name, "utf8");
		return typeof text === "string" ? JSON.parse(text) : null;
	}
}
let x = new Store(); if (x instanceof Map) console.log(true);
